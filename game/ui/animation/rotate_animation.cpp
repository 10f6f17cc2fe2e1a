/*
 * Picks local or world Euler angles for each step and replaces the base's plain tween with a
 * rotation tween, so that the step's rotate mode reaches the tween library.
 */
#include "game/ui/animation/rotate_animation.h"

namespace Fenra::UI::Animation {

using Engine::UI::RectTransform;

RotateAnimation::Property RotateAnimation::PropertyOf(const UIAnimationStep& step) const {
  if (step.isLocal) return {&RectTransform::LocalEulerAngles, &RectTransform::SetLocalEulerAngles};
  return {&RectTransform::EulerAngles, &RectTransform::SetEulerAngles};
}

void RotateAnimation::Snap(RectTransform& target, const UIAnimationStep& step) const {
  target.SetLocalEulerAngles(step.rotateVector);
}

Engine::Tweening::Tween RotateAnimation::StepTween(const Engine::WeakRef<RectTransform>& target,
                                                   const UIAnimationStep& step) const {
  // Chosen once, when the tween is built: changing isLocal on the step afterwards does not affect
  // that tween.
  const Property property = PropertyOf(step);
  return Engine::Tweening::Rotate(TweenTarget::Getter(target, property.get), TweenTarget::Setter(target, property.set),
                                  GoalOf(step), step.time, step.rotateMode);
}

}  // namespace Fenra::UI::Animation
