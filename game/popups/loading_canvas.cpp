/*
 * Shows and hides the loading overlay while keeping the back key blocked. Show takes the block
 * before waiting for the animation, and Hide gives it back after its own animation, so the key
 * stays off through both.
 */
#include "game/popups/loading_canvas.h"

#include "engine/log.h"
#include "game/core/sound_manager.h"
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
  // An overlay that is already up returns here, so repeated calls do not take another block.
  if (element->IsActive()) co_return;
  if (SoundManager* sounds = SoundManager::Instance()) sounds->PlaySFX(SoundType::SFX_UI_Appear_Generic);
  if (Events::ButtonManager* buttons = Events::ButtonManager::Instance()) backKeyBlock_ = buttons->BlockBackKey();
  Engine::Task<void> shown = element->Show();
  co_await shown;
}

Engine::Task<void> LoadingCanvas::Hide() {
  // The caller owns this task, so the overlay may be destroyed during the hide; its block goes
  // with it then.
  const Engine::WeakRef<LoadingCanvas> self(this);
  Engine::WeakRef<UI::UIElement> element = uiElement;
  if (!element) {
    Engine::Log::Operation(Engine::LogLevel::Error, "LoadingCanvas.Hide", "the overlay element is missing");
  } else {
    Engine::Task<void> hidden = element->Hide();
    co_await hidden;
  }
  // Reached even when the element is missing, so a failed hide does not leave the back key off.
  if (LoadingCanvas* alive = self.Get()) alive->backKeyBlock_.Release();
}

}  // namespace Fenra
