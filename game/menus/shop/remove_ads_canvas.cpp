/*
 * Runs the remove-ads offer. Show passes a chain of checks (popup element, remote configuration,
 * remote gate, ownership, already visible) before it plays a sound and starts a task that waits
 * for the popup's show and then registers Hide for the back key. Hide takes that registration away
 * and starts the closing animation.
 */
#include "game/menus/shop/remove_ads_canvas.h"

#include "engine/log.h"
#include "game/core/remote_config_manager.h"
#include "game/core/sound_manager.h"
#include "game/data/item_extensions.h"
#include "game/ui/back_action.h"
#include "game/ui/button_manager.h"
#include "game/ui/ui_element.h"

namespace Fenra {

bool RemoveAdsCanvas::IsShowing() const {
  const UI::UIElement* element = uiElement.Get();
  return element != nullptr && element->IsActive();
}

void RemoveAdsCanvas::Show() {
  UI::UIElement* element = uiElement.Get();
  if (element == nullptr) {
    Engine::Log::Operation(Engine::LogLevel::Error, "RemoveAdsCanvas.Show", "the popup element is missing");
    return;
  }
  RemoteConfigManager* remote = RemoteConfigManager::Instance();
  if (remote == nullptr) {
    Engine::Log::Operation(Engine::LogLevel::Error, "RemoveAdsCanvas.Show", "there is no remote configuration");
    return;
  }
  if (!remote->CanShowRemoveAds()) return;
  // A count of 1 is the owned state, so an owner gets neither the sound nor the popup.
  if (Extensions::Database::ExtensionMethods::Count(ItemType::RemoveAds) == 1) return;
  if (element->IsActive()) return;
  if (SoundManager* sounds = SoundManager::Instance()) sounds->PlaySFX(SoundType::SFX_UI_Appear_Generic);
  StartTask(ShowAndListen(element));
}

// Takes the element as a weak reference because the coroutine outlives the call to Show and the
// element may be destroyed while its animation runs.
Engine::Task<void> RemoveAdsCanvas::ShowAndListen(Engine::WeakRef<UI::UIElement> element) {
  Engine::Task<void> shown = element->Show();
  co_await shown;
  if (!element) co_return;
  if (Events::ButtonManager* buttons = Events::ButtonManager::Instance()) {
    buttons->AddEventToBackButton(Events::BackAction::Of(this, &RemoveAdsCanvas::Hide));
  }
}

// The back-key entry goes first, before the element is looked up, so a missing element still
// leaves no stale Hide on the back key.
void RemoveAdsCanvas::Hide() {
  if (Events::ButtonManager* buttons = Events::ButtonManager::Instance()) {
    buttons->RemoveEventToBackButton(Events::BackAction::Of(this, &RemoveAdsCanvas::Hide));
  }
  UI::UIElement* element = uiElement.Get();
  if (element == nullptr) {
    Engine::Log::Operation(Engine::LogLevel::Error, "RemoveAdsCanvas.Hide", "the popup element is missing");
    return;
  }
  StartTask(element->Hide());
}

}  // namespace Fenra
