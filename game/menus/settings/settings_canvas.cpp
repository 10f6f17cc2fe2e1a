/*
 * Runs the settings popup: it shows and hides the element, mirrors four saved preferences in
 * toggles, and sends the player to mail, share or web addresses. The preferences and the build
 * settings are the only source of state, so looks and button visibility are worked out again at
 * each Show. A toggle press writes the preference first and then draws what was stored. Presses
 * that leave the game share the flag AppOpenAdManager::IsSafeExit, which is raised before the
 * hand-over and lowered again when that fails.
 */
#include "game/menus/settings/settings_canvas.h"

#include "engine/awaiters.h"
#include "engine/log.h"
#include "engine/node.h"
#include "game/ads/app_open_ad_manager.h"
#include "game/core/application_version.h"
#include "game/core/localization_manager.h"
#include "game/core/prefs_helper.h"
#include "game/core/sound_manager.h"
#include "game/menus/language/language_popup.h"
#include "game/menus/settings/settings_links.h"
#include "game/menus/settings/support_mail.h"
#include "game/ui/back_action.h"
#include "game/ui/base/button.h"
#include "game/ui/base/ui_state.h"
#include "game/ui/button_manager.h"
#include "game/ui/ui_element.h"
#include "game/util/guard.h"
#include "platform/device.h"
#include "platform/external_links.h"

namespace Fenra {
namespace {

using FenraStudio::FenraLibs::AdsManager::Core::AppOpenAdManager;
using State = Enums::UI::State;

// These two states have to match the pair given to AddSwitch when the rows are built, or a toggle
// would be asked for a look it does not have.
State LookOf(bool on) { return on ? State::Active : State::Passive; }

// SetState yields a task, which the canvas runs. A toggle that was not set or is gone is skipped
// without a report.
void SetLook(SettingsCanvas& canvas, const Engine::WeakRef<UI::Base::Button>& toggle, bool on, bool force) {
  if (UI::Base::Button* button = toggle.Get()) canvas.StartTask(button->SetState(LookOf(on), force));
}

void ShowWhenSet(const Engine::WeakRef<Engine::Node>& button, const char* setting) {
  if (Engine::Node* node = button.Get()) node->SetActive(!SettingsLinks::Read(setting).empty());
}

// The player leaves the game on purpose, so the return shows no app-open ad; an address that could
// not be handed on leaves the player here and the flag is cleared again.
void OpenLeaving(Platform::ExternalLinks& links, const std::string& url) {
  // The flag goes up before the call, so it is already set if the game loses the foreground while
  // the link is being opened. After a successful hand-over it is still set when this returns.
  AppOpenAdManager::IsSafeExit = true;
  if (!links.OpenUrl(url)) AppOpenAdManager::IsSafeExit = false;
}

// The English text itself is the lookup key, so without a localization manager the player still
// gets readable English.
std::string Translated(const std::string& text) {
  const LocalizationManager* localization = LocalizationManager::Instance();
  return localization != nullptr ? localization->GetTranslatedText(text) : text;
}

}  // namespace

bool SettingsCanvas::IsShowing() const {
  const UI::UIElement* element = uiElement.Get();
  // A missing element counts as not showing.
  return element != nullptr && element->IsActive();
}

void SettingsCanvas::Show() {
  UI::UIElement* element = uiElement.Get();
  // Stopping here, before the sound and the back-key action, keeps a popup that cannot appear from
  // claiming the back key.
  if (element == nullptr) return Guard::Fail("SettingsCanvas.Show", "the popup element is missing");
  StartTask(element->Show());
  if (SoundManager* sound = SoundManager::Instance()) sound->PlaySFX(SoundType::SFX_UI_Appear_Generic);
  if (Events::ButtonManager* buttons = Events::ButtonManager::Instance()) {
    // A show over an open popup keeps one back-key action, not two.
    buttons->RemoveEventToBackButton(Events::BackAction::Of(this, &SettingsCanvas::Hide));
    // Both calls build the action anew from this object and Hide, so the removal relies on two
    // such actions comparing as equal. Hide depends on the same match.
    buttons->AddEventToBackButton(Events::BackAction::Of(this, &SettingsCanvas::Hide));
  }
  // The addresses are read again at each show, so a changed setting takes effect without
  // rebuilding the popup.
  ShowLinkButtons();
  // The notice may still be up from an earlier showing.
  if (Engine::Node* notice = copiedNotice.Get()) notice->SetActive(false);
  // The order matters: the second call asks for the look that matches the saved setting, so it has
  // to come last.
  DrawToggles(true, true);
  DrawToggles(true, false);
}

void SettingsCanvas::Hide() {
  // The back-key action is removed before the element is tested, so a missing element cannot leave
  // a stale action behind.
  if (Events::ButtonManager* buttons = Events::ButtonManager::Instance()) {
    buttons->RemoveEventToBackButton(Events::BackAction::Of(this, &SettingsCanvas::Hide));
  }
  UI::UIElement* element = uiElement.Get();
  if (element == nullptr) return Guard::Fail("SettingsCanvas.Hide", "the popup element is missing");
  StartTask(element->Hide());
}

void SettingsCanvas::DrawToggles(bool force, bool opposite) {
  // The comparison inverts the setting when opposite is true. With music saved as on, true != true
  // gives Passive in the first pass of Show, and true != false gives Active in the second.
  SetLook(*this, musicButton, PrefsHelper::Music() != opposite, force);
  SetLook(*this, soundButton, PrefsHelper::Sound() != opposite, force);
  SetLook(*this, vibrationButton, PrefsHelper::Vibration() != opposite, force);
  SetLook(*this, notificationsButton, PrefsHelper::Notifications() != opposite, force);
}

void SettingsCanvas::ShowLinkButtons() {
  ShowWhenSet(supportButton, SettingsLinks::kSupportEmail);
  ShowWhenSet(shareButton, SettingsLinks::kStoreUrl);
  ShowWhenSet(twitterButton, SettingsLinks::kTwitterUrl);
  ShowWhenSet(tiktokButton, SettingsLinks::kTiktokUrl);
  ShowWhenSet(instagramButton, SettingsLinks::kInstagramUrl);
  ShowWhenSet(socialPageButton, SettingsLinks::kSocialPageUrl);
  ShowWhenSet(privacyButton, SettingsLinks::kPrivacyUrl);
  ShowWhenSet(termsButton, SettingsLinks::kTermsUrl);
}

void SettingsCanvas::Flip(bool (*read)(), void (*write)(bool), const Engine::WeakRef<UI::Base::Button>& toggle) {
  // The value is read back after the write, so the toggle shows what the preferences now hold
  // rather than what was asked for.
  write(!read());
  SetLook(*this, toggle, read(), false);
}

void SettingsCanvas::OnClickMusic() { Flip(&PrefsHelper::Music, &PrefsHelper::SetMusic, musicButton); }
void SettingsCanvas::OnClickSound() { Flip(&PrefsHelper::Sound, &PrefsHelper::SetSound, soundButton); }
void SettingsCanvas::OnClickVibration() { Flip(&PrefsHelper::Vibration, &PrefsHelper::SetVibration, vibrationButton); }
void SettingsCanvas::OnClickNotifications() {
  Flip(&PrefsHelper::Notifications, &PrefsHelper::SetNotifications, notificationsButton);
}

void SettingsCanvas::OnClickSupport() {
  // An unset address needs no test of its own: an empty text has no '@' and fails the check below.
  const std::string address = SettingsLinks::Read(SettingsLinks::kSupportEmail);
  // The address goes into the link as it stands, so it must not be able to change the link.
  if (!SupportMail::IsPlainAddress(address)) {
    return Guard::Fail("SettingsCanvas.OnClickSupport", "the support address is not a plain mail address");
  }
  Platform::ExternalLinks* links = Platform::ExternalLinks::Current();
  if (links == nullptr) return Guard::Fail("SettingsCanvas.OnClickSupport", "there is no link service");
  SupportMail::DeviceFacts facts;
  facts.applicationVersion = kApplicationVersion;
  if (const Platform::Device* device = Platform::Device::Current()) {
    facts.model = device->DeviceModel();
    facts.operatingSystem = device->OperatingSystem();
    facts.systemLanguage = Platform::Device::LanguageName(device->SystemLanguage());
  } else {
    // Without a device service the mail keeps its full layout, with a filler in these three lines.
    // The application version is a constant and stays correct.
    facts.model = facts.operatingSystem = facts.systemLanguage = "Unknown";
  }
  const std::string subject = Translated("Feedback for Tallyquest 2");
  // Translated is handed over as a function, which keeps the mail text free of the localization
  // manager. The texts are still raw here; MailtoUrl escapes them.
  const std::string body = SupportMail::Body(Translated, facts);
  OpenLeaving(*links, SupportMail::MailtoUrl(address, subject, body));
}

void SettingsCanvas::OnClickShare() {
  const std::string store = SettingsLinks::Read(SettingsLinks::kStoreUrl);
  // An unset address is a matter of configuration and only warns, while a missing link service is
  // reported as a failure. OpenLink draws the same line.
  if (store.empty()) return Guard::Warn("SettingsCanvas.OnClickShare", "the store link is not set");
  Platform::ExternalLinks* links = Platform::ExternalLinks::Current();
  if (links == nullptr) return Guard::Fail("SettingsCanvas.OnClickShare", "there is no link service");
  // As in OpenLeaving, the flag has to be up before the share can take the player out of the game.
  AppOpenAdManager::IsSafeExit = true;
  const std::string result = links->Share("Tallyquest", store);
  // The platform's share reports no chosen target.
  Engine::Log::Info("Result: {}, Share Target: {}", result, "");
  // A share that went nowhere leaves the player in the game: the flag is cleared again.
  if (result == Platform::ExternalLinks::kShareFailed) AppOpenAdManager::IsSafeExit = false;
  // The desktop copies the text; the player is told.
  if (result == Platform::ExternalLinks::kShareCopied) StartTask(ShowCopiedNotice());
}

// Runs as a task beside the popup, so OnClickShare returns at once and does not wait for the
// notice to go.
Engine::Task<void> SettingsCanvas::ShowCopiedNotice() {
  Engine::Node* notice = copiedNotice.Get();
  if (notice == nullptr) co_return;
  notice->SetActive(true);
  co_await Engine::DelayMs(kCopiedNoticeMs);
  // The reference is resolved again because the node may have been destroyed during the wait; the
  // pointer taken before it must not be used here.
  if (Engine::Node* shown = copiedNotice.Get()) shown->SetActive(false);
}

// The operation is the name used in the reports, so that a log line tells which button was
// pressed.
void SettingsCanvas::OpenLink(const char* operation, const char* setting) {
  const std::string url = SettingsLinks::Read(setting);
  if (url.empty()) return Guard::Warn(operation, "the address is not set");
  Platform::ExternalLinks* links = Platform::ExternalLinks::Current();
  if (links == nullptr) return Guard::Fail(operation, "there is no link service");
  OpenLeaving(*links, url);
}

void SettingsCanvas::OnClickTwitter() { OpenLink("SettingsCanvas.OnClickTwitter", SettingsLinks::kTwitterUrl); }
void SettingsCanvas::OnClickTiktok() { OpenLink("SettingsCanvas.OnClickTiktok", SettingsLinks::kTiktokUrl); }
void SettingsCanvas::OnClickInstagram() { OpenLink("SettingsCanvas.OnClickInstagram", SettingsLinks::kInstagramUrl); }
void SettingsCanvas::OnClickSocialPage() {
  OpenLink("SettingsCanvas.OnClickSocialPage", SettingsLinks::kSocialPageUrl);
}
void SettingsCanvas::OnClickPrivacy() { OpenLink("SettingsCanvas.OnClickPrivacy", SettingsLinks::kPrivacyUrl); }
void SettingsCanvas::OnClickTerms() { OpenLink("SettingsCanvas.OnClickTerms", SettingsLinks::kTermsUrl); }

void SettingsCanvas::OnClickLanguage() {
  // This popup is not hidden first, so the settings are still there once the language popup
  // closes.
  LanguagePopup* language = LanguagePopup::Instance();
  if (language == nullptr) return Guard::Fail("SettingsCanvas.OnClickLanguage", "there is no language popup");
  language->Show();
}

}  // namespace Fenra
