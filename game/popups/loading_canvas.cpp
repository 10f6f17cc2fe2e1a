#include "game/popups/loading_canvas.h"

#include "engine/log.h"
#include "game/ui/button_manager.h"
#include "game/ui/ui_element.h"

namespace Fenra {

bool LoadingCanvas::IsShowing() const {
  const UI::UIElement* element = uiElement.Get();
  return element != nullptr && element->IsActive();
}

Engine::Task<void> LoadingCanvas::Show() {
  Engine::WeakRef<UI::UIElement> element = uiElement;
  if (!element) {
    Engine::Log::Operation(Engine::LogLevel::Error, "LoadingCanvas.Show", "the overlay element is missing");
    co_return;
  }
  if (element->IsActive()) co_return;
  if (Events::ButtonManager* buttons = Events::ButtonManager::Instance()) buttons->canClickBack = false;
  Engine::Task<void> shown = element->Show();
  co_await shown;
}

Engine::Task<void> LoadingCanvas::Hide() {
  Engine::WeakRef<UI::UIElement> element = uiElement;
  if (!element) {
    Engine::Log::Operation(Engine::LogLevel::Error, "LoadingCanvas.Hide", "the overlay element is missing");
  } else {
    Engine::Task<void> hidden = element->Hide();
    co_await hidden;
  }
  if (Events::ButtonManager* buttons = Events::ButtonManager::Instance()) buttons->canClickBack = true;
}

}  // namespace Fenra
