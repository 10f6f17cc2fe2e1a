/*
 * Writes the coin count into the label and then runs the ordinary element show, so the number is
 * in place before the panel appears; a missing label is logged and the panel still shows.
 */
#include "game/modes/main/success_canvas_reward_module.h"

#include "engine/log.h"
#include "engine/ui/text.h"

#include <string>

namespace Fenra::GameMode::Main {

Engine::Task<void> RewardModule::Show(int count) {
  if (Engine::UI::Text* text = countText.Get()) {
    text->SetText(std::to_string(count));
  } else {
    Engine::Log::Operation(Engine::LogLevel::Error, "RewardModule.Show", "the count label is missing");
  }
  Engine::Task<void> shown = Fenra::UI::UIElement::Show();
  co_await shown;
}

}  // namespace Fenra::GameMode::Main
