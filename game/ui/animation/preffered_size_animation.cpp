/*
 * Presents a layout element's preferred width and height as one two-dimensional value, so a single
 * tween per step drives both.
 */
#include "game/ui/animation/preffered_size_animation.h"

namespace Fenra::UI::Animation {

using Engine::UI::LayoutElement;

PrefferedSizeAnimation::Property PrefferedSizeAnimation::PropertyOf(const UIAnimationStep& /*step*/) const {
  // The lambdas capture nothing, so copies kept by a tween depend on no step.
  return {[](const LayoutElement& element) {
            return Engine::Vector2(element.PreferredWidth(), element.PreferredHeight());
          },
          [](LayoutElement& element, Engine::Vector2 size) {
            element.SetPreferredWidth(size.x);
            element.SetPreferredHeight(size.y);
          }};
}

}  // namespace Fenra::UI::Animation
