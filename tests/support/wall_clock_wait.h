#pragma once

#include "tests/support/test_host.h"

#include <chrono>
#include <functional>
#include <thread>

namespace TestSupport {

// Runs frames of the host, 1 ms of real time apart, until the condition holds; whether it did
// within `limit` of real time. For answers that arrive on a server's thread, whose pace the
// host's manual clock does not set; nothing here measures time.
inline bool RunFramesUntil(TestHost& host, const std::function<bool()>& condition,
                           std::chrono::milliseconds limit = std::chrono::seconds(10)) {
  const auto giveUp = std::chrono::steady_clock::now() + limit;
  while (!condition()) {
    if (std::chrono::steady_clock::now() > giveUp) return false;
    host.Frame();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

}  // namespace TestSupport
