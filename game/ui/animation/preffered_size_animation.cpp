#include "game/ui/animation/preffered_size_animation.h"

#include "engine/node.h"

#include <functional>

namespace Fenra::UI::Animation {

using Engine::UI::LayoutElement;

Engine::Task<void> PrefferedSizeAnimation::StartAnimation() { return RunSteps(false); }

std::vector<const UIAnimationStepBase*> PrefferedSizeAnimation::GetAnimationSteps() const { return StepsOf(steps); }

void PrefferedSizeAnimation::SetFirstStep() {
  if (steps.empty()) return;
  LayoutElement* target = Target();
  if (target == nullptr) {
    LogSnapSkipped("there is no layout element");
    return;
  }
  target->SetPreferredWidth(steps.front().prefferedSize.x);
  target->SetPreferredHeight(steps.front().prefferedSize.y);
}

void PrefferedSizeAnimation::CheckRun() {
  if (Target() == nullptr) FailRun("there is no layout element");
}

void PrefferedSizeAnimation::BuildSteps() {
  const Engine::WeakRef<LayoutElement> target(Target());
  const std::function<Engine::Vector2()> get = [target]() {
    const LayoutElement* element = target.Get();
    return element != nullptr ? Engine::Vector2(element->PreferredWidth(), element->PreferredHeight())
                              : Engine::Vector2();
  };
  const std::function<void(Engine::Vector2)> set = [target](Engine::Vector2 size) {
    if (LayoutElement* element = target.Get()) {
      element->SetPreferredWidth(size.x);
      element->SetPreferredHeight(size.y);
    }
  };
  for (const UIAnimationStep& step : steps) {
    Engine::Tweening::Tween tween = Engine::Tweening::To(get, set, step.prefferedSize, step.time);
    AppendStep(tween, step);
  }
}

LayoutElement* PrefferedSizeAnimation::Target() { return OwnComponent(layoutElement); }

}  // namespace Fenra::UI::Animation
