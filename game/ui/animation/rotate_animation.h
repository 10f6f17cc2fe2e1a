#pragma once

#include "engine/math.h"
#include "engine/tween/tween.h"
#include "game/ui/animation/ui_animation.h"

#include <vector>

namespace Fenra::UI::Animation {

// Turns its own object to Euler angles, in the parent's space (isLocal) or in world space.
class RotateAnimation : public UIAnimation {
 public:
  struct UIAnimationStep : UIAnimationStepBase {
    // Euler angles in degrees.
    Engine::Vector3 rotateVector;
    Engine::Tweening::RotateMode rotateMode = Engine::Tweening::RotateMode::Fast;
    bool isLocal = false;
  };

  std::vector<UIAnimationStep> steps;

  Engine::Task<void> StartAnimation() override;
  std::vector<const UIAnimationStepBase*> GetAnimationSteps() const override;
  // Local Euler angles := the first step's angles (in the parent's space whatever isLocal says).
  void SetFirstStep() override;

 protected:
  void BuildSteps() override;
  const char* KindName() const override { return "RotateAnimation"; }
};

}  // namespace Fenra::UI::Animation
