#pragma once

#include "engine/math.h"
#include "engine/tween/tween_driver.h"

#include <functional>

namespace Engine::Tweening::detail {

// A straight move from the start to the end with numJumps hops of jumpPower units on y on top:
// the hop height at eased fraction e is jumpPower * |sin(pi * numJumps * e)|, 0 at both ends.
class JumpDriver final : public TweenDriver {
 public:
  JumpDriver(std::function<Vector3()> get, std::function<void(Vector3)> set, Vector3 end, float jumpPower,
             int numJumps);

  void Start() override;
  void Write(int cycles, float eased) override;

 private:
  std::function<Vector3()> get_;
  std::function<void(Vector3)> set_;
  Vector3 start_;
  Vector3 end_;
  float jumpPower_;
  int numJumps_;
};

}  // namespace Engine::Tweening::detail
