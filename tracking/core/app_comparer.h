#pragma once

#include "tracking/core/app_comparable.h"

#include <cstddef>
#include <cstdint>

namespace FenraStudio::FenraTrackingSystem::InstallTracking::Core {

// Equality and hash of apps by their id: two items are the same app when their AppIds are equal,
// whatever else they carry. Serves as both the hash and the key equality of unordered containers.
struct AppComparer {
  static bool Equals(const IAppComparable& x, const IAppComparable& y);
  static std::int32_t GetHashCode(const IAppComparable& item);

  bool operator()(const IAppComparable& x, const IAppComparable& y) const { return Equals(x, y); }
  std::size_t operator()(const IAppComparable& item) const;
};

}  // namespace FenraStudio::FenraTrackingSystem::InstallTracking::Core
