/*
 * Writes a straight move with sine hops added on y; Write counts on the start value that Start has
 * read.
 */
#include "engine/tween/jump_driver.h"

#include <cmath>
#include <numbers>
#include <utility>

namespace Engine::Tweening::detail {

JumpDriver::JumpDriver(std::function<Vector3()> get, std::function<void(Vector3)> set, Vector3 end,
                       float jumpPower, int numJumps)
    : get_(std::move(get)), set_(std::move(set)), end_(end), jumpPower_(jumpPower), numJumps_(numJumps) {}

void JumpDriver::Start() {
  if (get_) start_ = get_();
}

void JumpDriver::Write(int cycles, float eased) {
  if (!set_) return;
  if (cycles == 0 && eased == 1) {
    set_(end_);
    return;
  }
  if (cycles == 0 && eased == 0) {
    set_(start_);
    return;
  }
  // Finished cycles carry the line on by whole changes: cycles 1 and eased 0.5 stand at 1.5
  // changes. The hop uses eased alone.
  Vector3 at = start_ + (end_ - start_) * (static_cast<float>(cycles) + eased);
  const float hop = std::sin(std::numbers::pi_v<float> * static_cast<float>(numJumps_) * eased);
  at.y += jumpPower_ * std::fabs(hop);
  set_(at);
}

}  // namespace Engine::Tweening::detail
