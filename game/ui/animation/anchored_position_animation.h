#pragma once

#include "engine/object.h"
#include "engine/ui/rect_transform.h"
#include "game/ui/animation/ui_animation.h"

#include <vector>

namespace Fenra::UI::Animation {

// Moves its own rectangle's anchored position to marker rectangles, step by step.
class AnchoredPositionAnimation : public UIAnimation {
 public:
  struct UIAnimationStep : UIAnimationStepBase {
    // Marker whose anchored position is the step's goal.
    Engine::UI::RectTransform* reference = nullptr;
  };

  // Its own rectangle; looked up on first use when not set.
  Engine::WeakRef<Engine::UI::RectTransform> rectTransform;
  std::vector<UIAnimationStep> steps;

  Engine::Task<void> StartAnimation() override;
  std::vector<const UIAnimationStepBase*> GetAnimationSteps() const override;
  // Pivot, anchored position and size delta of the first step's marker.
  void SetFirstStep() override;

 protected:
  void CheckRun() override;
  void BuildSteps() override;
  const char* KindName() const override { return "AnchoredPositionAnimation"; }

 private:
  Engine::UI::RectTransform* Target();
};

}  // namespace Fenra::UI::Animation
