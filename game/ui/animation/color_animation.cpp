#include "game/ui/animation/color_animation.h"

#include "engine/node.h"
#include "game/ui/animation/tween_target.h"

namespace Fenra::UI::Animation {

using Engine::UI::Image;

Engine::Task<void> ColorAnimation::StartAnimation() { return RunSteps(false); }

std::vector<const UIAnimationStepBase*> ColorAnimation::GetAnimationSteps() const { return StepsOf(steps); }

void ColorAnimation::SetFirstStep() {
  if (steps.empty()) return;
  Image* target = Target();
  if (target == nullptr) {
    LogSnapSkipped("there is no image");
    return;
  }
  target->SetColor(steps.front().color);
}

void ColorAnimation::CheckRun() {
  if (Target() == nullptr) FailRun("there is no image");
}

void ColorAnimation::BuildSteps() {
  const Engine::WeakRef<Image> target(Target());
  for (const UIAnimationStep& step : steps) {
    Engine::Tweening::Tween tween = Engine::Tweening::To(
        TweenTarget::Getter(target, &Image::GetColor), TweenTarget::Setter(target, &Image::SetColor), step.color,
        step.time);
    tween.SetDelay(step.startDelay);
    sequence.Append(tween);
  }
}

Image* ColorAnimation::Target() { return OwnComponent(image); }

}  // namespace Fenra::UI::Animation
