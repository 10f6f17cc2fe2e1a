#include "game/ui/animation/sprite_shader_animation.h"

#include "engine/node.h"

#include <functional>

namespace Fenra::UI::Animation {

using Engine::UI::Image;

Engine::Task<void> SpriteShaderAnimation::StartAnimation() { return RunSteps(false); }

std::vector<const UIAnimationStepBase*> SpriteShaderAnimation::GetAnimationSteps() const { return StepsOf(steps); }

void SpriteShaderAnimation::SetFirstStep() {
  if (steps.empty()) return;
  Image* target = Target();
  if (target == nullptr) {
    LogSnapSkipped("there is no image");
    return;
  }
  target->SetMaterialFloat(steps.front().paremeterName, steps.front().parameterValue);
}

void SpriteShaderAnimation::CheckRun() {
  if (Target() == nullptr) FailRun("there is no image");
}

void SpriteShaderAnimation::BuildSteps() {
  const Engine::WeakRef<Image> target(Target());
  for (const UIAnimationStep& step : steps) {
    const std::string name = step.paremeterName;
    const std::function<float()> get = [target, name]() {
      const Image* material = target.Get();
      return material != nullptr ? material->GetMaterialFloat(name).value_or(0.0f) : 0.0f;
    };
    const std::function<void(float)> set = [target, name](float value) {
      if (Image* material = target.Get()) material->SetMaterialFloat(name, value);
    };
    Engine::Tweening::Tween tween = Engine::Tweening::To(get, set, step.parameterValue, step.time);
    tween.SetDelay(step.startDelay);
    sequence.Append(tween);
  }
}

Image* SpriteShaderAnimation::Target() { return OwnComponent(image); }

}  // namespace Fenra::UI::Animation
