#pragma once

#include "engine/math.h"
#include "engine/object.h"
#include "engine/tween/tween.h"
#include "engine/ui/rect_mask_2d.h"
#include "game/ui/animation/step_animation.h"

#include <cstdint>
#include <vector>

namespace Fenra::UI::Animation {

struct RectMaskAnimationStep : UIAnimationStepBase {
  // Left, bottom, right, top insets.
  Engine::Vector4 padding;
  // Horizontal and vertical edge softness.
  Engine::Vector2Int softness;
};

// Changes the insets and edge softness of a rect mask, step by step, with six number tweens per
// step that run outside the stored sequence. A looping run starts itself again after every pass.
// Passes end when the animation is destroyed and when it is stopped (Stop, deactivation).
class RectMaskAnimation : public StepAnimation<RectMaskAnimationStep> {
 public:
  // The mask to animate; set by the prefab (never looked up).
  Engine::WeakRef<Engine::UI::RectMask2D> rectMask;
  Engine::Task<void> StartAnimation() override;
  // Also ends the running passes: their tweens are killed and no further step or pass starts.
  Engine::Task<void> Stop() override;
  // The mask kind has no snap.
  void SetFirstStep() override;

 protected:
  const char* KindName() const override { return "RectMaskAnimation"; }

 private:
  // Starts the six tweens of one step; returns the last one (vertical softness).
  Engine::Tweening::Tween StartStepTweens(const UIAnimationStep& step);

  // Bumped by Stop: a pass started before ends at its next step.
  std::uint64_t stopCount_ = 0;
  std::vector<Engine::Tweening::Tween> stepTweens_;
};

}  // namespace Fenra::UI::Animation
