#include "game/ui/animation/size_delta_animation.h"

#include "game/ui/animation/tween_target.h"

#include <string>

namespace Fenra::UI::Animation {

using Engine::UI::RectTransform;

Engine::Task<void> SizeDeltaAnimation::StartAnimation() { return RunSteps(false); }

std::vector<const UIAnimationStepBase*> SizeDeltaAnimation::GetAnimationSteps() const { return StepsOf(steps); }

void SizeDeltaAnimation::SetFirstStep() {
  if (steps.empty()) return;
  const RectTransform* marker = steps.front().reference;
  if (marker == nullptr) {
    LogSnapSkipped("the first step has no reference");
    return;
  }
  RectTransform* target = Target();
  if (target == nullptr) return;
  target->SetAnchoredPosition(marker->AnchoredPosition());
  target->SetSizeDelta(marker->SizeDelta());
}

void SizeDeltaAnimation::CheckRun() { CheckReferences(steps); }

void SizeDeltaAnimation::BuildSteps() {
  const Engine::WeakRef<RectTransform> target(Target());
  for (const UIAnimationStep& step : steps) {
    Engine::Tweening::Tween tween =
        Engine::Tweening::To(TweenTarget::Getter(target, &RectTransform::SizeDelta),
                             TweenTarget::Setter(target, &RectTransform::SetSizeDelta), step.reference->SizeDelta(),
                             step.time);
    AppendStep(tween, step);
  }
}

RectTransform* SizeDeltaAnimation::Target() { return OwnComponent(rectTransform); }

}  // namespace Fenra::UI::Animation
