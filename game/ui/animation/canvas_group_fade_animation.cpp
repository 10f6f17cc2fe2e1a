/*
 * Supplies the canvas group's alpha getter and setter, which the shared property code uses for
 * tweens and snaps.
 */
#include "game/ui/animation/canvas_group_fade_animation.h"

namespace Fenra::Animation {

using Engine::UI::CanvasGroup;

CanvasGroupFadeAnimation::Property CanvasGroupFadeAnimation::PropertyOf(const UIAnimationStep& /*step*/) const {
  return {&CanvasGroup::Alpha, &CanvasGroup::SetAlpha};
}

}  // namespace Fenra::Animation
