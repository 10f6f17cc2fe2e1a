#pragma once

#include <functional>

namespace TweenTests {

// A float a tween reads and writes, counting the writes.
struct CountingValue {
  float value = 0;
  int writes = 0;
  std::function<float()> Get() {
    return [this] { return value; };
  }
  std::function<void(float)> Set() {
    return [this](float v) {
      value = v;
      ++writes;
    };
  }
};

}  // namespace TweenTests
