#pragma once

#include "engine/component.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/task.h"
#include "game/ui/animation/ui_animation.h"

#include <optional>

namespace Engine::UI {
class RectTransform;
}
namespace Fenra::UI {
class UIElement;
}

namespace Fenra::GameMode::Main {

// The extra-move flight: the booster bar grows, a bubble leaves it and hops, growing, onto the
// result bubble of the pick taken back; the bar then shrinks again.
class ExtraMoveHintAnimation : public Engine::Component {
 public:
  // Scene references (prefab set-up).
  Engine::WeakRef<Fenra::UI::Animation::UIAnimation> barScaleUp;
  Engine::WeakRef<Fenra::UI::Animation::UIAnimation> barScaleDown;
  Engine::WeakRef<Fenra::UI::UIElement> bubbleElement;

  // Every flight starts where the bubble stood when the first one began, at scale 1.
  Engine::Task<void> PlayUseAnimation(Engine::WeakRef<Engine::UI::RectTransform> target);
  Engine::Task<void> PlayCompleteAnimation();

 private:
  // The bubble's own place, taken at the first flight (the flight leaves the bubble at its target).
  std::optional<Engine::Vector2> bubbleHome_;
};

}  // namespace Fenra::GameMode::Main
