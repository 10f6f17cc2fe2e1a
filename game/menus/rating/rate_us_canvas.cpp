#include "game/menus/rating/rate_us_canvas.h"

#include "engine/awaiters.h"
#include "engine/log.h"
#include "engine/node.h"
#include "engine/prefs_store.h"
#include "game/core/pref_keys.h"
#include "game/core/remote_config_manager.h"
#include "game/ui/back_action.h"
#include "game/ui/button_manager.h"
#include "game/ui/ui_element.h"

namespace Fenra {

bool RateUsCanvas::IsShowing() const {
  const UI::UIElement* element = uiElement.Get();
  return element != nullptr && element->IsActive();
}

void RateUsCanvas::Show(bool force) {
  UI::UIElement* element = uiElement.Get();
  if (element == nullptr) {
    Engine::Log::Operation(Engine::LogLevel::Error, "RateUsCanvas.Show", "the popup element is missing");
    return;
  }
  if (const Engine::PrefsStore* prefs = Engine::PrefsStore::Current()) {
    if (prefs->GetInt(PrefKeys::HasRate) == 1) return;
  }
  if (!force) {
    RemoteConfigManager* remote = RemoteConfigManager::Instance();
    if (remote == nullptr) {
      Engine::Log::Operation(Engine::LogLevel::Error, "RateUsCanvas.Show", "there is no remote configuration");
      return;
    }
    if (!remote->CanShowRate() || element->IsActive()) return;
  }
  ResetStars();
  if (Engine::Node* later = laterButton.Get()) later->SetActive(false);
  if (Events::ButtonManager* buttons = Events::ButtonManager::Instance()) {
    // A forced show over an open prompt keeps one action, not two.
    buttons->RemoveEventToBackButton(Events::BackAction::Of(this, &RateUsCanvas::Hide));
    buttons->AddEventToBackButton(Events::BackAction::Of(this, &RateUsCanvas::Hide));
  }
  StartTask(ShowAndOfferLater(element));
}

Engine::Task<void> RateUsCanvas::ShowAndOfferLater(Engine::WeakRef<UI::UIElement> element) {
  StartTask(element->Show());
  co_await Engine::DelayMs(kLaterDelayMs);
  if (!element || !element->IsActive()) co_return;
  if (Engine::Node* later = laterButton.Get()) later->SetActive(true);
}

void RateUsCanvas::Hide() {
  if (Events::ButtonManager* buttons = Events::ButtonManager::Instance()) {
    buttons->RemoveEventToBackButton(Events::BackAction::Of(this, &RateUsCanvas::Hide));
  }
  UI::UIElement* element = uiElement.Get();
  if (element == nullptr) {
    Engine::Log::Operation(Engine::LogLevel::Error, "RateUsCanvas.Hide", "the popup element is missing");
    return;
  }
  StartTask(element->Hide());
}

void RateUsCanvas::ResetStars() {
  selectedStars_ = 0;
  for (const Engine::WeakRef<Engine::Node>& fill : starFills) {
    if (Engine::Node* node = fill.Get()) node->SetActive(false);
  }
}

}  // namespace Fenra
