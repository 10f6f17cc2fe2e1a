/*
 * Reads and writes one float of an image's material, named by the step.
 */
#include "game/ui/animation/sprite_shader_animation.h"

namespace Fenra::UI::Animation {

using Engine::UI::Image;

SpriteShaderAnimation::Property SpriteShaderAnimation::PropertyOf(const UIAnimationStep& step) const {
  // Each lambda keeps its own copy of the name, so neither depends on the step's lifetime.
  const std::string name = step.paremeterName;
  return {[name](const Image& material) { return material.GetMaterialFloat(name).value_or(0.0f); },
          [name](Image& material, float value) { material.SetMaterialFloat(name, value); }};
}

}  // namespace Fenra::UI::Animation
