/*
 * Ties an element's visibility to a canvas held by a weak handle, which is read again on each
 * call.
 */
#include "game/ui/menu_canvas.h"

#include "engine/log.h"
#include "engine/node.h"

namespace Fenra::UI {

bool MenuCanvas::IsActive() const {
  const Engine::Node* canvas = parentCanvas_.Get();
  if (canvas == nullptr) {
    Engine::Log::Operation(Engine::LogLevel::Error, "MenuCanvas.IsActive", "the parent canvas is missing");
    return false;
  }
  // Can still be false after SetActive(true), when a node above the canvas is inactive.
  return canvas->ActiveInHierarchy();
}

void MenuCanvas::SetActive(bool status) {
  Engine::Node* canvas = parentCanvas_.Get();
  if (canvas == nullptr) {
    Engine::Log::Operation(Engine::LogLevel::Error, "MenuCanvas.SetActive", "the parent canvas is missing");
    return;
  }
  canvas->SetActive(status);
}

}  // namespace Fenra::UI
