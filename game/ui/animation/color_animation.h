#pragma once

#include "engine/math.h"
#include "engine/object.h"
#include "engine/ui/image.h"
#include "game/ui/animation/property_animation.h"

namespace Fenra::UI::Animation {

struct ColorAnimationStep : UIAnimationStepBase {
  Engine::Color color;
};

// Tints the image on its object, step by step (the tweens keep the library's default ease).
class ColorAnimation : public PropertyAnimation<ColorAnimationStep, Engine::UI::Image, Engine::Color> {
 public:
  // The image on its own object; looked up on first use when not set.
  Engine::WeakRef<Engine::UI::Image> image;

 protected:
  Engine::UI::Image* Target() override { return OwnComponent(image); }
  Property PropertyOf(const UIAnimationStep& step) const override;
  Engine::Color GoalOf(const UIAnimationStep& step) const override { return step.color; }
  const char* MissingTarget() const override { return "there is no image"; }
  bool TweensTakeStepEase() const override { return false; }
  const char* KindName() const override { return "ColorAnimation"; }
};

}  // namespace Fenra::UI::Animation
