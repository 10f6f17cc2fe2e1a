#pragma once

#include <functional>

namespace FenraStudio::FenraLibs::Utilities {

// A source of delta time: seconds, as the routines below consume them.
using DeltaTimeFunction = std::function<float()>;

// The three delta-time sources of the scene host. Each is created on first use and the same
// object is handed out for the rest of the run; without a running host they give 0.
class TimeHelper {
 public:
  // The frame's delta in scaled time (0 while the time scale is 0).
  static const DeltaTimeFunction& DeltaTimeFunc();
  // The frame's delta in real time.
  static const DeltaTimeFunction& UnscaledDeltaTimeFunc();
  // The fixed-step interval.
  static const DeltaTimeFunction& FixedDeltaTimeFunc();
};

}  // namespace FenraStudio::FenraLibs::Utilities
