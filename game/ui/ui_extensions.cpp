/*
 * Finds a button's look by a linear search over its list, and moves several buttons to one state
 * while the caller waits for a single one of them.
 */
#include "game/ui/ui_extensions.h"

#include "engine/log.h"

namespace Fenra::Extensions::UI {

// The pointer leads into the caller's vector, so it must not be kept across a change that
// reallocates it.
ExtensionMethods::ButtonState* ExtensionMethods::Get(std::vector<ButtonState>& list, Fenra::Enums::UI::State state) {
  for (ButtonState& look : list) {
    if (look.state == state) return &look;
  }
  return nullptr;
}

const ExtensionMethods::ButtonState* ExtensionMethods::Get(const std::vector<ButtonState>& list,
                                                           Fenra::Enums::UI::State state) {
  for (const ButtonState& look : list) {
    if (look.state == state) return &look;
  }
  return nullptr;
}

Engine::Task<void> ExtensionMethods::SetState(std::vector<Engine::WeakRef<Button>> buttons, Fenra::Enums::UI::State state) {
  // Gathering the live buttons first makes the last live one the awaited one: for A, missing, B,
  // missing, A is started and B is awaited.
  std::vector<Button*> live;
  live.reserve(buttons.size());
  for (const Engine::WeakRef<Button>& entry : buttons) {
    if (Button* button = entry.Get()) {
      live.push_back(button);
    } else {
      Engine::Log::Operation(Engine::LogLevel::Error, "SetState", "the button list holds a missing button");
    }
  }
  if (live.empty()) co_return;
  for (std::size_t i = 0; i + 1 < live.size(); ++i) live[i]->StartTask(live[i]->SetState(state, false));
  Engine::Task<void> last = live.back()->SetState(state, false);
  co_await last;
}

}  // namespace Fenra::Extensions::UI
