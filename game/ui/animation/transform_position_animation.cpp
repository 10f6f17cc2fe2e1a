/*
 * Gives the shared property code the rectangle's world position accessors, used for both tweens
 * and snaps.
 */
#include "game/ui/animation/transform_position_animation.h"

namespace Fenra::UI::Animation {

using Engine::UI::RectTransform;

TransformPositionAnimation::Property TransformPositionAnimation::PropertyOf(const UIAnimationStep& /*step*/) const {
  return {&RectTransform::Position, &RectTransform::SetPosition};
}

}  // namespace Fenra::UI::Animation
