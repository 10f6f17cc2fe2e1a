#pragma once

namespace Engine::Tweening::detail {

// What a tween moves: reads its start value when the tween starts and writes the value for a
// point of one loop. `eased` is the eased fraction of the loop (0 start, 1 end; overshooting
// curves go beyond); `cycles` counts whole changes to add on top (incremental loops), 0 otherwise.
// Write(0, 1) writes the exact end value, Write(0, 0) the exact start value.
class TweenDriver {
 public:
  TweenDriver() = default;
  virtual ~TweenDriver() = default;
  TweenDriver(const TweenDriver&) = delete;
  TweenDriver& operator=(const TweenDriver&) = delete;

  virtual void Start() = 0;
  virtual void Write(int cycles, float eased) = 0;
};

}  // namespace Engine::Tweening::detail
