/*
 * Shows the connection notice and lets a caller wait until it is closed. Show starts the element's
 * animation, registers Hide as the back-key action and polls until the element is inactive; Hide
 * undoes the registration and starts the closing animation that ends the wait.
 */
#include "game/popups/connection_failed_canvas.h"

#include "engine/awaiters.h"
#include "engine/log.h"
#include "game/core/sound_manager.h"
#include "game/ui/back_action.h"
#include "game/ui/button_manager.h"
#include "game/ui/ui_element.h"

namespace Fenra {

bool ConnectionFailedCanvas::IsShowing() const {
  const UI::UIElement* element = uiElement.Get();
  return element != nullptr && element->IsActive();
}

Engine::Task<void> ConnectionFailedCanvas::Show() {
  Engine::WeakRef<UI::UIElement> element = uiElement;
  if (!element) {
    Engine::Log::Operation(Engine::LogLevel::Error, "ConnectionFailedCanvas.Show", "the notice element is missing");
    co_return;
  }
  if (element->IsActive()) co_return;
  if (SoundManager* sounds = SoundManager::Instance()) sounds->PlaySFX(SoundType::SFX_UI_Appear_Generic);
  StartTask(element->Show());
  if (Events::ButtonManager* buttons = Events::ButtonManager::Instance()) {
    buttons->AddEventToBackButton(Events::BackAction::Of(this, &ConnectionFailedCanvas::Hide));
  }
  // The notice is gone once its element is inactive (or destroyed with its screen).
  while (element && element->IsActive()) {
    co_await Engine::DelayMs(kPollMs);
  }
}

void ConnectionFailedCanvas::Hide() {
  if (Events::ButtonManager* buttons = Events::ButtonManager::Instance()) {
    // Removed before the element check, so the action does not stay registered when the element is
    // gone. It is built from the same object and method as in Show.
    buttons->RemoveEventToBackButton(Events::BackAction::Of(this, &ConnectionFailedCanvas::Hide));
  }
  UI::UIElement* element = uiElement.Get();
  if (element == nullptr) {
    Engine::Log::Operation(Engine::LogLevel::Error, "ConnectionFailedCanvas.Hide", "the notice element is missing");
    return;
  }
  StartTask(element->Hide());
}

}  // namespace Fenra
