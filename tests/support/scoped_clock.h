#pragma once

#include "engine/date_time.h"

namespace TestSupport {

// Installs a local clock that stands at the given time until the test moves it (Clock), and puts
// the clock before it back when the object goes away.
class ScopedClock {
 public:
  explicit ScopedClock(Engine::DateTime now) : clock_(now), previous_(Engine::DateTimeSource::SetCurrent(&clock_)) {}
  ~ScopedClock() { Engine::DateTimeSource::SetCurrent(previous_); }
  ScopedClock(const ScopedClock&) = delete;
  ScopedClock& operator=(const ScopedClock&) = delete;

  Engine::ManualDateTimeSource& Clock() { return clock_; }

 private:
  Engine::ManualDateTimeSource clock_;
  const Engine::DateTimeSource* previous_;
};

}  // namespace TestSupport
