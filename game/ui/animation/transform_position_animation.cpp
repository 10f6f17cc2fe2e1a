#include "game/ui/animation/transform_position_animation.h"

#include "game/ui/animation/tween_target.h"

#include <string>

namespace Fenra::UI::Animation {

using Engine::UI::RectTransform;

Engine::Task<void> TransformPositionAnimation::StartAnimation() { return RunSteps(false); }

std::vector<const UIAnimationStepBase*> TransformPositionAnimation::GetAnimationSteps() const {
  return StepsOf(steps);
}

void TransformPositionAnimation::SetFirstStep() {
  if (steps.empty()) return;
  const RectTransform* marker = steps.front().reference;
  if (marker == nullptr) {
    LogSnapSkipped("the first step has no reference");
    return;
  }
  if (RectTransform* target = RectTransform::Of(GetNode())) target->SetPosition(marker->Position());
}

void TransformPositionAnimation::CheckRun() { CheckReferences(steps); }

void TransformPositionAnimation::BuildSteps() {
  const Engine::WeakRef<RectTransform> target(RectTransform::Of(GetNode()));
  for (const UIAnimationStep& step : steps) {
    Engine::Tweening::Tween tween =
        Engine::Tweening::To(TweenTarget::Getter(target, &RectTransform::Position),
                             TweenTarget::Setter(target, &RectTransform::SetPosition), step.reference->Position(),
                             step.time);
    AppendStep(tween, step);
  }
}

}  // namespace Fenra::UI::Animation
