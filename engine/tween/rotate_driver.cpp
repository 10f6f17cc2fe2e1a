/*
 * Writes Euler angles as the start plus a change that Start works out from the mode, so Start must
 * come before Write.
 */
#include "engine/tween/rotate_driver.h"

#include <cmath>
#include <utility>

namespace Engine::Tweening::detail {
namespace {

// The remainder is taken to the nearest whole turn: from 350 to 10 the difference -340 becomes 20.
float ShortestTurn(float from, float to) { return std::remainder(to - from, 360.0f); }

}  // namespace

RotateDriver::RotateDriver(std::function<Vector3()> get, std::function<void(Vector3)> set, Vector3 end,
                           RotateMode mode)
    : get_(std::move(get)), set_(std::move(set)), end_(end), mode_(mode) {}

void RotateDriver::Start() {
  if (get_) start_ = get_();
  switch (mode_) {
    case RotateMode::Fast:
      change_ = {ShortestTurn(start_.x, end_.x), ShortestTurn(start_.y, end_.y), ShortestTurn(start_.z, end_.z)};
      // Kept apart from start plus change, which may differ by whole turns: from 350 to 10 the sum
      // reaches 370, but the last write is 10.
      final_ = end_;
      break;
    case RotateMode::FastBeyond360:
      change_ = end_ - start_;
      final_ = end_;
      break;
    case RotateMode::WorldAxisAdd:
    case RotateMode::LocalAxisAdd:
      change_ = end_;
      final_ = start_ + end_;
      break;
  }
}

void RotateDriver::Write(int cycles, float eased) {
  if (!set_) return;
  if (cycles == 0 && eased == 1) {
    set_(final_);
  } else if (cycles == 0 && eased == 0) {
    set_(start_);
  } else {
    set_(start_ + change_ * (static_cast<float>(cycles) + eased));
  }
}

}  // namespace Engine::Tweening::detail
