/*
 * Shows the popup first and fills it from the text once the show has ended.
 */
#include "game/popups/info_canvas.h"

#include <utility>

namespace Fenra {

Engine::Task<void> InfoCanvas::Show(std::string text) {
  return ShowRoutine(Engine::WeakRef<InfoCanvas>(this), std::move(text));
}

void InfoCanvas::Initialize(const std::string& /*text*/) {}

// Static with a weak reference, so the canvas is looked up again after the wait.
Engine::Task<void> InfoCanvas::ShowRoutine(Engine::WeakRef<InfoCanvas> self, std::string text) {
  InfoCanvas* canvas = self.Get();
  if (canvas == nullptr) co_return;
  Engine::Task<void> shown = canvas->Show();
  co_await shown;
  if (InfoCanvas* live = self.Get()) live->Initialize(text);
}

}  // namespace Fenra
