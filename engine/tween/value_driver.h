#pragma once

#include "engine/tween/tween_driver.h"

#include <cmath>
#include <functional>
#include <type_traits>
#include <utility>

namespace Engine::Tweening::detail {

// A plain value between the getter's value at the start and a fixed end: numbers, vectors and
// colours interpolate component-wise; integers round to the nearest whole number.
template <class T>
class ValueDriver final : public TweenDriver {
 public:
  ValueDriver(std::function<T()> get, std::function<void(T)> set, T end)
      : get_(std::move(get)), set_(std::move(set)), end_(end) {}

  void Start() override {
    if (get_) start_ = get_();
  }

  void Write(int cycles, float eased) override {
    if (!set_) return;
    if (cycles == 0 && eased == 1) {
      set_(end_);
    } else if (cycles == 0 && eased == 0) {
      set_(start_);
    } else {
      set_(Blend(static_cast<float>(cycles) + eased));
    }
  }

 private:
  T Blend(float amount) const {
    if constexpr (std::is_same_v<T, int>) {
      const double value = start_ + static_cast<double>(end_ - start_) * amount;
      return static_cast<int>(std::lround(value));
    } else {
      return start_ + (end_ - start_) * amount;
    }
  }

  std::function<T()> get_;
  std::function<void(T)> set_;
  T start_{};
  T end_;
};

}  // namespace Engine::Tweening::detail
