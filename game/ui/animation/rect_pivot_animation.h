#pragma once

#include "engine/math.h"
#include "engine/object.h"
#include "engine/ui/rect_transform.h"
#include "game/ui/animation/step_animation.h"

#include <vector>

namespace Fenra::UI::Animation {

struct RectPivotAnimationStep : UIAnimationStepBase {
  Engine::Vector2 pivot;
  // Marker whose anchored position the rectangle takes.
  Engine::UI::RectTransform* reference = nullptr;
};

// Sets its rectangle's pivot and anchored position for every step at once, when the run starts;
// the last step's values remain. Step times, delays and eases are not used.
class RectPivotAnimation : public StepAnimation<RectPivotAnimationStep> {
 public:
  // Its own rectangle; looked up on first use when not set.
  Engine::WeakRef<Engine::UI::RectTransform> rectTransform;

  // The first step's pivot.
  void SetFirstStep() override;

 protected:
  bool SnapEndsSingleStep() const override { return true; }
  void CheckRun() override;
  void BuildSteps() override;
  const char* KindName() const override { return "RectPivotAnimation"; }

 private:
  Engine::UI::RectTransform* Target();
};

}  // namespace Fenra::UI::Animation
