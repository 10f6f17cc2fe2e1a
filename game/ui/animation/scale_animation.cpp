#include "game/ui/animation/scale_animation.h"

#include "engine/ui/rect_transform.h"
#include "game/ui/animation/tween_target.h"

namespace Fenra::UI::Animation {

using Engine::UI::RectTransform;

Engine::Task<void> ScaleAnimation::StartAnimation() { return RunSteps(false); }

std::vector<const UIAnimationStepBase*> ScaleAnimation::GetAnimationSteps() const { return StepsOf(steps); }

void ScaleAnimation::SetFirstStep() {
  if (steps.empty()) return;
  if (RectTransform* target = RectTransform::Of(GetNode())) target->SetLocalScale(steps.front().scale);
}

void ScaleAnimation::BuildSteps() {
  const Engine::WeakRef<RectTransform> target(RectTransform::Of(GetNode()));
  for (const UIAnimationStep& step : steps) {
    Engine::Tweening::Tween tween =
        Engine::Tweening::To(TweenTarget::Getter(target, &RectTransform::LocalScale),
                             TweenTarget::Setter(target, &RectTransform::SetLocalScale), step.scale, step.time);
    AppendStep(tween, step);
  }
}

}  // namespace Fenra::UI::Animation
