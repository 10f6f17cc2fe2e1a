#pragma once

#include "engine/math.h"
#include "engine/tween/tween.h"
#include "engine/tween/tween_driver.h"

#include <functional>

namespace Engine::Tweening::detail {

// Euler angles in degrees. The goal is worked out from the start angles when the tween starts:
// Fast turns each axis the shortest way (a difference wrapped into [-180, 180]); FastBeyond360
// turns by the whole difference; the two add modes turn by the value itself. The last write is
// the requested angles (Fast, FastBeyond360) or start plus value (add modes).
class RotateDriver final : public TweenDriver {
 public:
  RotateDriver(std::function<Vector3()> get, std::function<void(Vector3)> set, Vector3 end, RotateMode mode);

  void Start() override;
  void Write(int cycles, float eased) override;

 private:
  std::function<Vector3()> get_;
  std::function<void(Vector3)> set_;
  Vector3 end_;
  RotateMode mode_;
  Vector3 start_;
  Vector3 change_;
  Vector3 final_;
};

}  // namespace Engine::Tweening::detail
