/*
 * Drives the settings popup by pointer taps and checks what comes out: stored preferences,
 * recorded links and shares, and the static flag AppOpenAdManager::IsSafeExit. SettingsServices
 * first installs settings filled with example addresses, then the fixture builds the popup in the
 * scene. A test changes settings or store_, calls Open so that the popup takes the values in, taps
 * a part by its path under Popup/Panel and inspects the doubles. The flag and the current settings
 * and assets outlast a single test, so they are put back when it ends.
 */
#include "game/menus/settings/settings_canvas.h"
#include "game/menus/settings/settings_canvas_prefab.h"

#include "engine/node.h"
#include "engine/resource_store.h"
#include "engine/settings.h"
#include "engine/ui/event_system.h"
#include "game/ads/app_open_ad_manager.h"
#include "game/core/localization_manager.h"
#include "game/core/pref_keys.h"
#include "game/menus/language/language_popup.h"
#include "game/menus/language/language_popup_prefab.h"
#include "game/menus/settings/settings_links.h"
#include "game/menus/settings/support_mail.h"
#include "game/ui/base/button.h"
#include "game/ui/base/ui_state.h"
#include "tests/game/ui/popup_fixture.h"
#include "tests/support/fake_device.h"
#include "tests/support/recording_external_links.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

using FenraStudio::FenraLibs::AdsManager::Core::AppOpenAdManager;
using Fenra::SettingsCanvas;
using Fenra::SettingsLinks;
using State = Fenra::Enums::UI::State;

// The platform doubles and the settings outlive the scene.
struct SettingsServices {
  // Members are built in declaration order, so settings already exists when its address goes to
  // SetCurrent. Declaring previousSettings first would publish an object that is not built yet.
  SettingsServices() : previousSettings(Engine::Settings::SetCurrent(&settings)) {
    // The key name ends the address, so a recorded link tells which setting it came from; the
    // share test expects a path ending in storeUrl.
    for (const char* name : {SettingsLinks::kStoreUrl, SettingsLinks::kTwitterUrl, SettingsLinks::kTiktokUrl,
                             SettingsLinks::kInstagramUrl, SettingsLinks::kSocialPageUrl, SettingsLinks::kPrivacyUrl,
                             SettingsLinks::kTermsUrl}) {
      settings.Set(name, std::string("https://example.com/") + name);
    }
    settings.Set(SettingsLinks::kSupportEmail, "help@example.com");
  }
  ~SettingsServices() { Engine::Settings::SetCurrent(previousSettings); }

  Engine::Settings settings;
  const Engine::Settings* previousSettings;
  TestSupport::FakeDevice device;
  TestSupport::RecordingExternalLinks links;
  Engine::ResourceStore assets{Engine::ResourceStore::DefaultRoot()};
};

// The settings popup over the game's text table, with the links recorded.
class SettingsCanvasTest : public SettingsServices, public UITestSupport::PopupCanvasTest {
 protected:
  // SettingsServices is the first base, so the doubles and settings exist before the scene is
  // built and are destroyed after it. Swapping the bases would let the scene outlive them.
  SettingsCanvasTest() : previousAssets_(Engine::ResourceStore::SetCurrent(&assets)) {
    host_->CreateNode("LocalizationManager")->AddComponent<Fenra::LocalizationManager>();
    popup_ = Fenra::BuildSettingsCanvas(&host_->SceneRoot());
    AppOpenAdManager::IsSafeExit = false;
  }
  // This body runs before either base is torn down, so the old store is current again before
  // assets is destroyed, and a flag raised by one test does not leak into the next.
  ~SettingsCanvasTest() override {
    AppOpenAdManager::IsSafeExit = false;
    Engine::ResourceStore::SetCurrent(previousAssets_);
  }

  // Half a second of scene time passes before a test looks or taps. Calling this over the open
  // popup pushes no second back entry but still takes in changed addresses, which the
  // empty-address test relies on.
  void Open() {
    popup_->Show();
    host_.Advance(0.5);
  }
  // The press goes through the event system at the part's centre, not straight to a handler, so
  // the hit test is covered too. The part may be a nested path such as MusicRow/Toggle.
  void Tap(const char* part) {
    host_->Events().Tap(CenterOf(popup_->GetNode(), (std::string("Popup/Panel/") + part).c_str()));
    host_.Frame();
  }
  int HideEntries() const {
    const auto& actions = buttons_->onBackButtonPressActions;
    return static_cast<int>(
        std::count(actions.begin(), actions.end(), Fenra::Events::BackAction::Of(popup_, &SettingsCanvas::Hide)));
  }

  Engine::ResourceStore* previousAssets_;
  SettingsCanvas* popup_ = nullptr;
};

TEST_F(SettingsCanvasTest, AFirstOpeningShowsTheDefaultsAndKeepsOneBackKeyEntry) {
  ASSERT_NE(popup_, nullptr);
  EXPECT_EQ(SettingsCanvas::Instance(), popup_);
  EXPECT_FALSE(popup_->IsShowing());
  Open();
  ASSERT_TRUE(popup_->IsShowing());
  EXPECT_EQ(popup_->musicButton->State(), State::Active);
  EXPECT_EQ(popup_->soundButton->State(), State::Active);
  EXPECT_EQ(popup_->vibrationButton->State(), State::Passive);
  EXPECT_EQ(popup_->notificationsButton->State(), State::Active);
  EXPECT_EQ(HideEntries(), 1);
  Open();
  EXPECT_EQ(HideEntries(), 1) << "a second show over the open popup pushes no second entry";

  Tap("CloseButton");
  host_.Advance(0.5);
  EXPECT_FALSE(popup_->IsShowing());
  EXPECT_EQ(HideEntries(), 0);
}

TEST_F(SettingsCanvasTest, ATogglePressFlipsItsSettingAndLookAndASecondPressRestoresThem) {
  const struct {
    const char* toggle;
    std::string_view key;
    Engine::WeakRef<Fenra::UI::Base::Button> SettingsCanvas::*button;
    bool byDefault;
  } cases[] = {
      {"MusicRow/Toggle", Fenra::PrefKeys::Music, &SettingsCanvas::musicButton, true},
      {"SoundRow/Toggle", Fenra::PrefKeys::Sound, &SettingsCanvas::soundButton, true},
      {"VibrationRow/Toggle", Fenra::PrefKeys::Vibration, &SettingsCanvas::vibrationButton, false},
      {"NotificationsRow/Toggle", Fenra::PrefKeys::Notifications, &SettingsCanvas::notificationsButton, true},
  };
  Open();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.toggle);
    Fenra::UI::Base::Button* toggle = (popup_->*c.button).Get();
    ASSERT_NE(toggle, nullptr);
    Tap(c.toggle);
    // The fallback -1 is neither on nor off, so a press that stored nothing fails here. Music, on
    // by default, stores 0 and then 1; vibration stores 1 and then 0.
    EXPECT_EQ(store_.GetInt(c.key, -1), c.byDefault ? 0 : 1);
    EXPECT_EQ(toggle->State(), c.byDefault ? State::Passive : State::Active);
    EXPECT_EQ(toggle->GetNode()->Find("On")->ActiveSelf(), !c.byDefault);
    EXPECT_EQ(toggle->GetNode()->Find("Off")->ActiveSelf(), c.byDefault);
    Tap(c.toggle);
    EXPECT_EQ(store_.GetInt(c.key, -1), c.byDefault ? 1 : 0);
    EXPECT_EQ(toggle->State(), c.byDefault ? State::Active : State::Passive);
    EXPECT_EQ(toggle->GetNode()->Find("On")->ActiveSelf(), c.byDefault);
  }
}

TEST_F(SettingsCanvasTest, OpeningRedrawsEveryToggleAlsoWhenItsLookSeemedToMatch) {
  Open();
  Tap("CloseButton");
  host_.Advance(0.5);
  Fenra::UI::Base::Button* music = popup_->musicButton.Get();
  // The look's parts went astray while the state still reads Active.
  music->GetNode()->Find("On")->SetActive(false);
  music->GetNode()->Find("Off")->SetActive(true);
  // A setting changed behind the popup's back.
  store_.SetInt(Fenra::PrefKeys::Sound, 0);
  Open();
  // The stored music value and the button's state agree throughout, so a redraw skipped for an
  // unchanged state would leave On hidden and Off visible.
  EXPECT_EQ(music->State(), State::Active);
  EXPECT_TRUE(music->GetNode()->Find("On")->ActiveSelf());
  EXPECT_FALSE(music->GetNode()->Find("Off")->ActiveSelf());
  EXPECT_EQ(popup_->soundButton->State(), State::Passive);
}

TEST_F(SettingsCanvasTest, AButtonWhoseAddressIsEmptyIsHiddenAndTheLanguageButtonNeedsItsPopup) {
  const struct {
    const char* setting;
    Engine::WeakRef<Engine::Node> SettingsCanvas::*button;
  } cases[] = {
      {SettingsLinks::kSupportEmail, &SettingsCanvas::supportButton},
      {SettingsLinks::kStoreUrl, &SettingsCanvas::shareButton},
      {SettingsLinks::kTwitterUrl, &SettingsCanvas::twitterButton},
      {SettingsLinks::kTiktokUrl, &SettingsCanvas::tiktokButton},
      {SettingsLinks::kInstagramUrl, &SettingsCanvas::instagramButton},
      {SettingsLinks::kSocialPageUrl, &SettingsCanvas::socialPageButton},
      {SettingsLinks::kPrivacyUrl, &SettingsCanvas::privacyButton},
      {SettingsLinks::kTermsUrl, &SettingsCanvas::termsButton},
  };
  // Every pass opens with its address present, empties it and shows the popup again without
  // closing it. Addresses emptied by earlier passes stay empty, which does not matter because a
  // pass looks at its own button.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.setting);
    Open();
    EXPECT_TRUE((popup_->*c.button)->ActiveSelf());
    settings.Set(c.setting, "");
    Open();
    EXPECT_FALSE((popup_->*c.button)->ActiveSelf());
  }
  EXPECT_TRUE(links.urls.empty());
}

TEST_F(SettingsCanvasTest, TheLanguageButtonOpensTheLanguagePopup) {
  Open();
  // The first tap comes before a language popup is built and must do nothing; the same button
  // works once the popup exists, without reopening the settings.
  Tap("LanguageButton");
  EXPECT_TRUE(links.urls.empty()) << "no language popup yet: nothing opens";
  Fenra::LanguagePopup* language = Fenra::BuildLanguagePopup(&host_->SceneRoot());
  ASSERT_NE(language, nullptr);
  ASSERT_FALSE(language->IsShowing());
  Tap("LanguageButton");
  EXPECT_TRUE(language->IsShowing());
  EXPECT_TRUE(popup_->IsShowing()) << "the language popup opens over the settings";
  EXPECT_FALSE(AppOpenAdManager::IsSafeExit);
}

TEST_F(SettingsCanvasTest, TheMailFollowsTheSelectedLanguageAndNamesTheDevicesLanguage) {
  // The two languages differ, so the test can tell them apart: the selected one gives the French
  // wording, the device's one appears as Turkish inside the body.
  store_.SetInt(Fenra::PrefKeys::SelectedLanguage, 14);
  device.SetLanguage(37);
  Open();
  Tap("SupportButton");
  EXPECT_TRUE(AppOpenAdManager::IsSafeExit);
  ASSERT_EQ(links.urls.size(), 1u);
  const std::string& mail = links.urls[0];
  const std::string start = "mailto:help@example.com?subject=" + Fenra::SupportMail::Escape("Avis sur Tallyquest 2") +
                            "&body=" + Fenra::SupportMail::Escape("Veuillez saisir votre message ici");
  // With position 0, rfind can match at the very start only, which makes this a prefix test; the
  // device facts follow after it.
  EXPECT_EQ(mail.rfind(start, 0), 0u) << mail;
  EXPECT_NE(mail.find(Fenra::SupportMail::Escape("\n\nModèle\xC2\xA0: Unknown")), std::string::npos) << mail;
  EXPECT_NE(mail.find(Fenra::SupportMail::Escape("Langue du système\xC2\xA0: Turkish")), std::string::npos) << mail;
  // Mail programs do not turn a plus back into a blank in a mailto link, so blanks have to arrive
  // as %20.
  EXPECT_EQ(mail.find('+'), std::string::npos);
}

TEST_F(SettingsCanvasTest, ASupportAddressThatCouldChangeTheLinkIsRefused) {
  // Put unescaped behind mailto:, the question mark would end the address and bcc would count as a
  // header field, adding a recipient.
  settings.Set(SettingsLinks::kSupportEmail, "help@example.com?bcc=someone@else.example");
  Open();
  Tap("SupportButton");
  EXPECT_TRUE(links.urls.empty());
  EXPECT_FALSE(AppOpenAdManager::IsSafeExit) << "the player does not leave, so the flag stays clear";
  EXPECT_TRUE(log_.Contains("not a plain mail address", Engine::LogLevel::Error));
}

TEST_F(SettingsCanvasTest, TheShareSendsTheStoreLinkAndLogsItsResult) {
  Open();
  Tap("ShareButton");
  EXPECT_TRUE(AppOpenAdManager::IsSafeExit);
  ASSERT_EQ(links.shares.size(), 1u);
  EXPECT_EQ(links.shares[0].subject, "Tallyquest");
  EXPECT_EQ(links.shares[0].text, "https://example.com/storeUrl");
  EXPECT_TRUE(log_.Contains("Result: Recorded, Share Target: ", Engine::LogLevel::Info));
  EXPECT_FALSE(popup_->copiedNotice->ActiveSelf()) << "only a copied share says so";
}

}  // namespace

// Nothing left the game when the platform could not hand the link or the share on, so the return
// must still be able to show an app-open ad.
TEST_F(SettingsCanvasTest, ALinkOrShareThatGoesNowhereLeavesTheSafeExitFlagClear) {
  settings.Set(SettingsLinks::kTwitterUrl, "ftp://example.com/page");
  Open();
  Tap("TwitterButton");
  // The double records refused addresses too, so one entry here does not mean that a link opened.
  ASSERT_EQ(links.urls.size(), 1u) << "handed to the platform, which refuses it";
  EXPECT_FALSE(AppOpenAdManager::IsSafeExit);
  links.shareResult = Platform::ExternalLinks::kShareFailed;
  Tap("ShareButton");
  ASSERT_EQ(links.shares.size(), 1u);
  EXPECT_FALSE(AppOpenAdManager::IsSafeExit);
  // A copied share counts as handed on: unlike the failed one just before, it raises the flag and
  // shows the notice.
  links.shareResult = Platform::ExternalLinks::kShareCopied;
  Tap("ShareButton");
  EXPECT_TRUE(AppOpenAdManager::IsSafeExit);
  EXPECT_TRUE(popup_->copiedNotice->ActiveSelf());
}
