#pragma once

#include "engine/math.h"
#include "game/ui/animation/ui_animation.h"

#include <vector>

namespace Fenra::UI::Animation {

// Scales its own object, step by step.
class ScaleAnimation : public UIAnimation {
 public:
  struct UIAnimationStep : UIAnimationStepBase {
    Engine::Vector3 scale;
  };

  std::vector<UIAnimationStep> steps;

  Engine::Task<void> StartAnimation() override;
  std::vector<const UIAnimationStepBase*> GetAnimationSteps() const override;
  void SetFirstStep() override;

 protected:
  void BuildSteps() override;
  const char* KindName() const override { return "ScaleAnimation"; }
};

}  // namespace Fenra::UI::Animation
