/*
 * Opens and closes the quit prompt and keeps its back-key action in step with it. Show starts a
 * task that waits for the element's show to end and then registers Hide as a back action; Hide
 * withdraws that action first and then starts the element's own hide. Both log an error and start
 * nothing when the element is missing.
 */
#include "game/popups/quit_game_canvas.h"

#include "engine/log.h"
#include "engine/node.h"
#include "game/core/game_manager.h"
#include "game/ui/back_action.h"
#include "game/ui/button_manager.h"
#include "game/ui/ui_element.h"

#include <string>
#include <utility>
#include <vector>

namespace Fenra {

void QuitGameCanvas::Show() {
  UI::UIElement* element = uiElement.Get();
  if (element == nullptr) {
    Engine::Log::Operation(Engine::LogLevel::Error, "QuitGameCanvas.Show", "the popup element is missing");
    return;
  }
  // Without this check a second Show on an open prompt would run the show again and register Hide
  // again.
  if (element->IsActive()) return;
  StartTask(ShowAndListen(element));
}

Engine::Task<void> QuitGameCanvas::ShowAndListen(Engine::WeakRef<UI::UIElement> element) {
  Engine::Task<void> shown = element->Show();
  co_await shown;
  // Runs as this component's work, so the canvas is alive here; the element may not be.
  if (!element) co_return;
  if (Events::ButtonManager* buttons = Events::ButtonManager::Instance()) {
    buttons->AddEventToBackButton(Events::BackAction::Of(this, &QuitGameCanvas::Hide));
  }
}

void QuitGameCanvas::Hide() {
  // Built from the same object and method as in ShowAndListen, to match the action added there. It
  // comes before the element check, so the action is withdrawn even when the element is missing.
  if (Events::ButtonManager* buttons = Events::ButtonManager::Instance()) {
    buttons->RemoveEventToBackButton(Events::BackAction::Of(this, &QuitGameCanvas::Hide));
  }
  UI::UIElement* element = uiElement.Get();
  if (element == nullptr) {
    Engine::Log::Operation(Engine::LogLevel::Error, "QuitGameCanvas.Hide", "the popup element is missing");
    return;
  }
  StartTask(element->Hide());
}

void QuitGameCanvas::OnClickQuit() {
  GameManager* game = GameManager::Instance();
  if (game == nullptr) {
    Engine::Log::Operation(Engine::LogLevel::Error, "QuitGameCanvas.OnClickQuit", "there is no game manager");
    return;
  }
  game->QuitGame();
}

}  // namespace Fenra
