/*
 * Runs the rating prompt from its appearance to a saved rating. Show resets the stars and buttons,
 * then starts a task that waits for the popup, registers the back key and later brings in the
 * "later" button. A star press sets selectedStar and brings in the submit button. Submitting saves
 * the rated flag before it sends or opens anything, and that flag then stops both Show and a
 * second submit.
 */
#include "game/menus/rating/rate_us_canvas.h"

#include "engine/awaiters.h"
#include "engine/node.h"
#include "engine/prefs_store.h"
#include "game/ads/app_open_ad_manager.h"
#include "game/core/pref_keys.h"
#include "game/core/remote_config_manager.h"
#include "game/core/sound_manager.h"
#include "game/menus/settings/settings_links.h"
#include "game/ui/back_action.h"
#include "game/ui/button_manager.h"
#include "game/ui/ui_element.h"
#include "game/util/guard.h"
#include "platform/external_links.h"

#include <cstddef>
#include <string>

namespace Fenra {

using FenraStudio::FenraLibs::AdsManager::Core::AppOpenAdManager;

bool RateUsCanvas::HasRate() {
  const Engine::PrefsStore* prefs = Engine::PrefsStore::Current();
  // Without preferences the player counts as not rated, as with a stored value other than 1.
  return prefs != nullptr && prefs->GetInt(PrefKeys::HasRate) == 1;
}

void RateUsCanvas::SetHasRate(bool rated) {
  Engine::PrefsStore* prefs = Engine::PrefsStore::Current();
  if (prefs == nullptr) return Guard::Fail("RateUsCanvas.HasRate", "there are no saved preferences");
  prefs->SetInt(PrefKeys::HasRate, rated ? 1 : 0);
  // Written out at once, so the flag does not depend on a later flush if the game ends while the
  // player is in the store.
  prefs->Flush();
}

bool RateUsCanvas::IsShowing() const {
  const UI::UIElement* element = uiElement.Get();
  return element != nullptr && element->IsActive();
}

void RateUsCanvas::Show(bool force) {
  UI::UIElement* element = uiElement.Get();
  if (element == nullptr) return Guard::Fail("RateUsCanvas.Show", "the popup element is missing");
  if (HasRate()) return;
  // Force skips the remote gate and the already-open check, so a forced call on an open prompt
  // clears its stars and starts the "later" wait again.
  if (!force) {
    RemoteConfigManager* remote = RemoteConfigManager::Instance();
    if (remote == nullptr) return Guard::Fail("RateUsCanvas.Show", "there is no remote configuration");
    if (!remote->CanShowRate() || element->IsActive()) return;
  }
  if (UI::UIElement* submit = submitButton.Get()) StartTask(submit->ForceHide());
  if (UI::UIElement* later = laterButton.Get()) StartTask(later->ForceHide());
  // Brings selectedStar to 0, so a choice left from an earlier show cannot be submitted, and
  // leaves the submit button hidden.
  SetStarCount(-1);
  if (SoundManager* sounds = SoundManager::Instance()) sounds->PlaySFX(SoundType::SFX_UI_Appear_Generic);
  StartTask(ShowAndOfferLater(element, ++shows_));
}

Engine::Task<void> RateUsCanvas::ShowAndOfferLater(Engine::WeakRef<UI::UIElement> element, int show) {
  Engine::Task<void> shown = element->Show();
  co_await shown;
  // The back key closes the prompt only once it has appeared.
  if (!element || !element->IsActive() || show != shows_) co_return;
  if (Events::ButtonManager* buttons = Events::ButtonManager::Instance()) {
    // A forced show over an open prompt keeps one action, not two.
    buttons->RemoveEventToBackButton(Events::BackAction::Of(this, &RateUsCanvas::Hide));
    buttons->AddEventToBackButton(Events::BackAction::Of(this, &RateUsCanvas::Hide));
  }
  co_await Engine::DelayMs(kLaterDelayMs);
  // Checked again because the prompt may have been hidden, destroyed or reshown during the wait.
  // If show 1 is followed by a forced show 2, the wait of show 1 ends here and only show 2 brings
  // in the button.
  if (!element || !element->IsActive() || show != shows_) co_return;
  if (UI::UIElement* later = laterButton.Get()) StartTask(later->Show());
}

void RateUsCanvas::SetStarCount(int count) {
  for (std::size_t i = 0; i < stars.size(); ++i) {
    // The index is cast to int because an unsigned comparison would turn -1 into a huge number and
    // light every star. A count of 2 lights positions 0, 1 and 2.
    if (Engine::Node* star = stars[i].Get()) star->SetActive(static_cast<int>(i) <= count);
  }
  selectedStar = count + 1;
  if (selectedStar < 0) selectedStar = 0;
  if (selectedStar > 0) {
    UI::UIElement* submit = submitButton.Get();
    // A submit button that is already active is left alone, so changing from three stars to five
    // does not replay its show.
    if (submit != nullptr && !submit->IsActive()) StartTask(submit->Show());
  }
}

void RateUsCanvas::OnClickSubmit() {
  if (selectedStar <= 0) return Guard::Warn("RateUsCanvas.OnClickSubmit", "no star is chosen");
  // A second press while the prompt hides must not send the rating or open the store again.
  if (HasRate()) return Guard::Warn("RateUsCanvas.OnClickSubmit", "the rating was already submitted");
  SetHasRate(true);
  if (RemoteConfigManager* remote = RemoteConfigManager::Instance()) {
    remote->OnRateEvent(selectedStar);
  } else {
    Guard::Fail("RateUsCanvas.OnClickSubmit", "there is no remote configuration; the rating event is not sent");
  }
  if (selectedStar >= kStoreStars) OpenStorePage();
  // Reached with or without the store: three stars skip it, and a store page that fails to open is
  // only logged.
  Hide();
}

void RateUsCanvas::OpenStorePage() {
  const std::string url = SettingsLinks::Read(SettingsLinks::kStoreUrl);
  if (url.empty()) return Guard::Warn("RateUsCanvas.OnClickSubmit", "the store page address is not set");
  Platform::ExternalLinks* links = Platform::ExternalLinks::Current();
  if (links == nullptr) return Guard::Fail("RateUsCanvas.OnClickSubmit", "there is no link service");
  // The player leaves for the store on purpose: the return shows no app-open ad.
  AppOpenAdManager::IsSafeExit = true;
  if (!links->OpenUrl(url)) {
    // The player has not left, so the flag is taken back; left set, it would mark some later exit
    // as intended.
    AppOpenAdManager::IsSafeExit = false;
    Guard::Warn("RateUsCanvas.OnClickSubmit", "the store page could not be opened");
  }
}

void RateUsCanvas::Hide() {
  if (Events::ButtonManager* buttons = Events::ButtonManager::Instance()) {
    // Done before the element check, so the back key lets go of the prompt even when the popup is
    // missing.
    buttons->RemoveEventToBackButton(Events::BackAction::Of(this, &RateUsCanvas::Hide));
  }
  UI::UIElement* element = uiElement.Get();
  if (element == nullptr) return Guard::Fail("RateUsCanvas.Hide", "the popup element is missing");
  StartTask(element->Hide());
}

}  // namespace Fenra
