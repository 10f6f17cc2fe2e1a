/*
 * Hands the shared tween and snap code the getter and setter of an image's colour.
 */
#include "game/ui/animation/color_animation.h"

namespace Fenra::UI::Animation {

using Engine::UI::Image;

ColorAnimation::Property ColorAnimation::PropertyOf(const UIAnimationStep& /*step*/) const {
  return {&Image::GetColor, &Image::SetColor};
}

}  // namespace Fenra::UI::Animation
