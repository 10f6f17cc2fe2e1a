/*
 * Gives the shared property code the local scale accessors for tweening and snapping.
 */
#include "game/ui/animation/scale_animation.h"

namespace Fenra::UI::Animation {

using Engine::UI::RectTransform;

ScaleAnimation::Property ScaleAnimation::PropertyOf(const UIAnimationStep& /*step*/) const {
  return {&RectTransform::LocalScale, &RectTransform::SetLocalScale};
}

}  // namespace Fenra::UI::Animation
