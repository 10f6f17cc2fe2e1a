#pragma once

#include "engine/object.h"
#include "engine/task.h"
#include "game/ui/ui_element.h"

namespace Engine::UI {
class Text;
}

namespace Fenra::GameMode::Main {

// The coin reward panel of the Main level-end screen.
class RewardModule : public Fenra::UI::UIElement {
 public:
  using Fenra::UI::UIElement::Show;

  // Prefab set-up.
  Engine::WeakRef<Engine::UI::Text> countText;

  // Writes the count as decimal text into countText, then shows the panel; completes with the show.
  Engine::Task<void> Show(int count);
};

}  // namespace Fenra::GameMode::Main
