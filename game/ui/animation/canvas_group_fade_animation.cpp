#include "game/ui/animation/canvas_group_fade_animation.h"

#include "engine/node.h"
#include "game/ui/animation/tween_target.h"

namespace Fenra::Animation {

using Engine::UI::CanvasGroup;
using Fenra::UI::Animation::UIAnimationStepBase;

Engine::Task<void> CanvasGroupFadeAnimation::StartAnimation() { return RunSteps(false); }

std::vector<const UIAnimationStepBase*> CanvasGroupFadeAnimation::GetAnimationSteps() const { return StepsOf(steps); }

void CanvasGroupFadeAnimation::SetFirstStep() {
  if (steps.empty()) return;
  CanvasGroup* target = Target();
  if (target == nullptr) {
    LogSnapSkipped("there is no canvas group");
    return;
  }
  target->SetAlpha(steps.front().alpha);
}

void CanvasGroupFadeAnimation::CheckRun() {
  if (Target() == nullptr) FailRun("there is no canvas group");
}

void CanvasGroupFadeAnimation::BuildSteps() {
  const Engine::WeakRef<CanvasGroup> target(Target());
  for (const UIAnimationStep& step : steps) {
    Engine::Tweening::Tween tween =
        Engine::Tweening::To(Fenra::UI::Animation::TweenTarget::Getter(target, &CanvasGroup::Alpha),
                             Fenra::UI::Animation::TweenTarget::Setter(target, &CanvasGroup::SetAlpha), step.alpha,
                             step.time);
    AppendStep(tween, step);
  }
}

CanvasGroup* CanvasGroupFadeAnimation::Target() { return OwnComponent(canvasGroup); }

}  // namespace Fenra::Animation
