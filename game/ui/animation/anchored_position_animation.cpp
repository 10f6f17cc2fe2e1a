#include "game/ui/animation/anchored_position_animation.h"

#include "game/ui/animation/tween_target.h"

#include <string>

namespace Fenra::UI::Animation {

using Engine::UI::RectTransform;

Engine::Task<void> AnchoredPositionAnimation::StartAnimation() { return RunSteps(true); }

std::vector<const UIAnimationStepBase*> AnchoredPositionAnimation::GetAnimationSteps() const { return StepsOf(steps); }

void AnchoredPositionAnimation::SetFirstStep() {
  if (steps.empty()) return;
  const RectTransform* marker = steps.front().reference;
  if (marker == nullptr) {
    LogSnapSkipped("the first step has no reference");
    return;
  }
  RectTransform* target = Target();
  if (target == nullptr) return;
  target->SetPivot(marker->Pivot());
  target->SetAnchoredPosition(marker->AnchoredPosition());
  target->SetSizeDelta(marker->SizeDelta());
}

void AnchoredPositionAnimation::CheckRun() { CheckReferences(steps); }

void AnchoredPositionAnimation::BuildSteps() {
  const Engine::WeakRef<RectTransform> target(Target());
  for (const UIAnimationStep& step : steps) {
    Engine::Tweening::Tween tween =
        Engine::Tweening::To(TweenTarget::Getter(target, &RectTransform::AnchoredPosition),
                             TweenTarget::Setter(target, &RectTransform::SetAnchoredPosition),
                             step.reference->AnchoredPosition(), step.time);
    AppendStep(tween, step);
  }
}

RectTransform* AnchoredPositionAnimation::Target() { return OwnComponent(rectTransform); }

}  // namespace Fenra::UI::Animation
