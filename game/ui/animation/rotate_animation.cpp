#include "game/ui/animation/rotate_animation.h"

#include "engine/ui/rect_transform.h"
#include "game/ui/animation/tween_target.h"

namespace Fenra::UI::Animation {

using Engine::UI::RectTransform;

Engine::Task<void> RotateAnimation::StartAnimation() { return RunSteps(false); }

std::vector<const UIAnimationStepBase*> RotateAnimation::GetAnimationSteps() const { return StepsOf(steps); }

void RotateAnimation::SetFirstStep() {
  if (steps.empty()) return;
  if (RectTransform* target = RectTransform::Of(GetNode())) target->SetLocalEulerAngles(steps.front().rotateVector);
}

void RotateAnimation::BuildSteps() {
  const Engine::WeakRef<RectTransform> target(RectTransform::Of(GetNode()));
  for (const UIAnimationStep& step : steps) {
    Engine::Tweening::Tween tween =
        step.isLocal ? Engine::Tweening::Rotate(TweenTarget::Getter(target, &RectTransform::LocalEulerAngles),
                                                TweenTarget::Setter(target, &RectTransform::SetLocalEulerAngles),
                                                step.rotateVector, step.time, step.rotateMode)
                     : Engine::Tweening::Rotate(TweenTarget::Getter(target, &RectTransform::EulerAngles),
                                                TweenTarget::Setter(target, &RectTransform::SetEulerAngles),
                                                step.rotateVector, step.time, step.rotateMode);
    AppendStep(tween, step);
  }
}

}  // namespace Fenra::UI::Animation
