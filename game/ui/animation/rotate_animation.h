#pragma once

#include "engine/math.h"
#include "engine/tween/tween.h"
#include "engine/ui/rect_transform.h"
#include "game/ui/animation/property_animation.h"

namespace Fenra::UI::Animation {

struct RotateAnimationStep : UIAnimationStepBase {
  // Euler angles in degrees.
  Engine::Vector3 rotateVector;
  Engine::Tweening::RotateMode rotateMode = Engine::Tweening::RotateMode::Fast;
  bool isLocal = false;
};

// Turns its own object to Euler angles, in the parent's space (isLocal) or in world space.
class RotateAnimation : public PropertyAnimation<RotateAnimationStep, Engine::UI::RectTransform, Engine::Vector3> {
 protected:
  Engine::UI::RectTransform* Target() override { return Engine::UI::RectTransform::Of(GetNode()); }
  // Local or world Euler angles, as the step says.
  Property PropertyOf(const UIAnimationStep& step) const override;
  Engine::Vector3 GoalOf(const UIAnimationStep& step) const override { return step.rotateVector; }
  // Local Euler angles := the first step's angles (in the parent's space whatever isLocal says).
  void Snap(Engine::UI::RectTransform& target, const UIAnimationStep& step) const override;
  // A rotation in the step's rotate mode.
  Engine::Tweening::Tween StepTween(const Engine::WeakRef<Engine::UI::RectTransform>& target,
                                    const UIAnimationStep& step) const override;
  const char* KindName() const override { return "RotateAnimation"; }
};

}  // namespace Fenra::UI::Animation
