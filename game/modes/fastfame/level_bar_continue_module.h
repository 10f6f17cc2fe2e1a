#pragma once

#include "engine/component.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/task.h"
#include "game/ui/animation/ui_animation.h"

#include <functional>

namespace Engine {
class Node;
}
namespace Engine::UI {
class Image;
class Slider;
}  // namespace Engine::UI

namespace Fenra::GameMode::FastFame {

// The streak bar of the continue offer and the quit confirmation: each pass drains it from the
// saved streak level down to 0, one level per 0.35 s, its fill turning from the start colour to the
// end colour as it empties, to show what the player stands to lose.
class LevelBarContinueModule : public Engine::Component {
 public:
  // One streak level's worth of the slider's value.
  static constexpr float kValuePerLevel = 0.25f;
  // The time each level of a drain takes.
  static constexpr float kDrainSeconds = 0.35f;

  // Scene references (prefab set-up).
  Engine::WeakRef<Engine::UI::Slider> slider;
  Engine::WeakRef<Engine::UI::Image> barImage;
  Engine::Color barStartColor{0.36f, 0.78f, 0.42f, 1};
  Engine::Color barEndColor{0.9f, 0.3f, 0.28f, 1};
  // Lays out the bar's step markers and its multiplier label for a streak level (marker i from 0
  // reached when i < level, current when i == level; the label "x" and the level's multiplier).
  // The builder points it at the bar's markers and label.
  std::function<void(int level)> showLevel;

  // One drain from the saved streak level to 0; finishes when the bar is empty.
  Engine::Task<void> PlayAnimation();

  // How far the fill's colour has gone from the start to the end colour when the bar stands at
  // `level`, the drain having started at the slider value `startValue`: 1 - level * 0.25 / start,
  // kept within 0 to 1 (1 when the start value is 0).
  static float ColorProgress(int level, float startValue);

  // The panels' loop while their object is active: a drain, then the icon animation (not waited
  // for, may be empty) and the button animation (waited for), then 800 ms, again. It ends at the
  // start of a pass once the object is inactive or gone.
  static Engine::Task<void> PlayPanelLoop(Engine::WeakRef<Engine::Node> parent,
                                          Engine::WeakRef<LevelBarContinueModule> bar,
                                          Engine::WeakRef<Fenra::UI::Animation::UIAnimation> buttonAnimation,
                                          Engine::WeakRef<Fenra::UI::Animation::UIAnimation> iconAnimation);

 private:
  void ShowLevel(int level) const;
};

}  // namespace Fenra::GameMode::FastFame
