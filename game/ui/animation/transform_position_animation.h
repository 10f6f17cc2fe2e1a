#pragma once

#include "engine/ui/rect_transform.h"
#include "game/ui/animation/ui_animation.h"

#include <vector>

namespace Fenra::UI::Animation {

// Moves its own object to the world positions of marker rectangles, step by step.
class TransformPositionAnimation : public UIAnimation {
 public:
  struct UIAnimationStep : UIAnimationStepBase {
    // Marker whose world position is the step's goal.
    Engine::UI::RectTransform* reference = nullptr;
  };

  std::vector<UIAnimationStep> steps;

  Engine::Task<void> StartAnimation() override;
  std::vector<const UIAnimationStepBase*> GetAnimationSteps() const override;
  void SetFirstStep() override;

 protected:
  void CheckRun() override;
  void BuildSteps() override;
  const char* KindName() const override { return "TransformPositionAnimation"; }
};

}  // namespace Fenra::UI::Animation
