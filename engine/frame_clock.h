#pragma once

#include <chrono>

namespace Engine {

// Gives the real time that passed since the previous frame.
class FrameClock {
 public:
  virtual ~FrameClock() = default;
  virtual double TakeDelta() = 0;
};

// The machine's monotonic clock.
class RealFrameClock final : public FrameClock {
 public:
  RealFrameClock() : last_(std::chrono::steady_clock::now()) {}
  double TakeDelta() override {
    const auto now = std::chrono::steady_clock::now();
    const double dt = std::chrono::duration<double>(now - last_).count();
    last_ = now;
    return dt;
  }

 private:
  std::chrono::steady_clock::time_point last_;
};

// A clock for tests and headless runs: every frame lasts the same, settable time.
class ManualFrameClock final : public FrameClock {
 public:
  explicit ManualFrameClock(double frameSeconds = 1.0 / 60.0) : frame_(frameSeconds) {}
  double TakeDelta() override { return frame_; }
  void SetFrameSeconds(double seconds) { frame_ = seconds; }

 private:
  double frame_;
};

}  // namespace Engine
