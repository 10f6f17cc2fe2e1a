#pragma once

#include "engine/object.h"
#include "engine/ui/image.h"
#include "game/ui/animation/property_animation.h"

#include <string>

namespace Fenra::UI::Animation {

struct SpriteShaderAnimationStep : UIAnimationStepBase {
  std::string paremeterName;
  float parameterValue = 0;
};

// Changes one float parameter of the material of the image on its object, step by step (the
// tweens keep the library's default ease).
class SpriteShaderAnimation : public PropertyAnimation<SpriteShaderAnimationStep, Engine::UI::Image, float> {
 public:
  // The image on its own object; looked up on first use when not set.
  Engine::WeakRef<Engine::UI::Image> image;

 protected:
  Engine::UI::Image* Target() override { return OwnComponent(image); }
  // The step's parameter of the image's material (0 while it has none).
  Property PropertyOf(const UIAnimationStep& step) const override;
  float GoalOf(const UIAnimationStep& step) const override { return step.parameterValue; }
  const char* MissingTarget() const override { return "there is no image"; }
  bool TweensTakeStepEase() const override { return false; }
  const char* KindName() const override { return "SpriteShaderAnimation"; }
};

}  // namespace Fenra::UI::Animation
