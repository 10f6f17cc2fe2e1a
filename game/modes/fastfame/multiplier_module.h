#pragma once

#include "engine/component.h"
#include "engine/object.h"
#include "engine/task.h"
#include "game/ui/animation/ui_animation.h"

#include <cstdint>

namespace Engine::UI {
class Text;
}

namespace Fenra::GameMode::FastFame {

// The streak bar's multiplier label ("x1", "x2", "x3", "x5", "x7") with its pop.
class MultiplierModule : public Engine::Component {
 public:
  // Scene data.
  Engine::WeakRef<Engine::UI::Text> countText;
  Engine::WeakRef<Fenra::UI::Animation::UIAnimation> multiplierTextScaleAnimation;

  // Plays the pop (waited for; passed at once without one), then countText = "x" followed by the
  // multiplier of the streak level (Constants::FastFameLevelToMultiplier). When calls overlap,
  // only the latest writes the label, so a slower earlier call never puts back an older level.
  Engine::Task<void> Initialize(int level);

 private:
  std::uint64_t latest_ = 0;
};

}  // namespace Fenra::GameMode::FastFame
