/*
 * Drives the settings popup of the running headless game with tap scripts and checks what each
 * press leaves behind: button states, saved preferences, the reminders file, audio volume and the
 * links handed over. The fixture starts the game on a temporary data directory and can start it
 * again on the same one, which shows what survives a restart. Links go to a recorder instead of
 * leaving the process. The safe-exit flag is static, so the tests clear it before a press they
 * judge by it, and the teardown clears it for whatever runs next.
 */
#include "app/application.h"

#include "engine/host.h"
#include "engine/node.h"
#include "engine/prefs_store.h"
#include "engine/settings.h"
#include "game/ads/app_open_ad_manager.h"
#include "game/core/pref_keys.h"
#include "game/menus/settings/settings_canvas.h"
#include "game/menus/settings/settings_links.h"
#include "game/ui/base/button.h"
#include "game/ui/base/ui_state.h"
#include "platform/audio.h"
#include "platform/file_notifications.h"
#include "platform/headless_audio.h"
#include "tests/app/app_fixture.h"
#include "tests/support/recording_external_links.h"
#include "tests/support/temp_directory.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using FenraStudio::FenraLibs::AdsManager::Core::AppOpenAdManager;
using State = Fenra::Enums::UI::State;

constexpr const char* kOpenSettings = "tap MainMenu/MenuCanvas/SettingsButton\nrun 1000\n";

// The part is a node path below the panel, such as "MusicRow/Toggle". Each piece ends with its own
// pause and newline, so several can be joined into one script and the presses are handled one
// after another.
std::string TapOnPanel(const std::string& part) { return "tap SettingsCanvas/Popup/Panel/" + part + "\nrun 300\n"; }

// The real game of a returning player, headless on the main menu, with the links recorded.
class SettingsRunTest : public ::testing::Test {
 protected:
  void SetUp() override { StartGame(); }
  void TearDown() override {
    if (app_) app_->Shutdown();
    AppOpenAdManager::IsSafeExit = false;
  }

  // Also serves as a restart. The old game is shut down and destroyed before the new one is built,
  // because both use the same directory; assigning over the pointer alone would build the new one
  // while the old still existed. On the first call there is nothing to end.
  void StartGame() {
    if (app_) app_->Shutdown();
    app_.reset();
    app_ = std::make_unique<App::Application>(AppTests::HeadlessOptions(dir_.Path()));
    std::string error;
    ASSERT_TRUE(app_->Start(error)) << error;
    Run("until-menu 10000\n");
  }
  void Run(const std::string& script) {
    const App::ScriptRunner::Result result = AppTests::RunScript(*app_, script);
    ASSERT_TRUE(result.ok) << result.message;
  }
  static Fenra::SettingsCanvas& Settings() {
    Fenra::SettingsCanvas* settings = Fenra::SettingsCanvas::Instance();
    EXPECT_NE(settings, nullptr);
    return *settings;
  }
  // The cast holds because these runs are headless; another audio backend would give null and fail
  // the expectation.
  static Platform::HeadlessAudio& Audio() {
    auto* audio = dynamic_cast<Platform::HeadlessAudio*>(Platform::Audio::Current());
    EXPECT_NE(audio, nullptr);
    return *audio;
  }
  // The fallback of -1 keeps a key that was never saved apart from a switch saved as off, which is
  // 0.
  static int SavedInt(std::string_view key) { return Engine::PrefsStore::Current()->GetInt(key, -1); }
  // What the reminders file holds now, read as a fresh process would.
  std::size_t RemindersOnDisk() const { return Platform::FileNotifications(dir_.Path()).Scheduled().size(); }

  // Members are destroyed in reverse order, so the directory and the link recorder declared ahead
  // of the game outlive it.
  TestSupport::TempDirectory dir_{"app_settings"};
  // Installed before the game starts, so the game keeps it instead of its own.
  TestSupport::RecordingExternalLinks links_;
  std::unique_ptr<App::Application> app_;
};

TEST_F(SettingsRunTest, MusicSoundAndRemindersOffPersistAcrossRunsAndSilenceTheGame) {
  ASSERT_FLOAT_EQ(Audio().MusicVolume(), 1.0f);
  Run(kOpenSettings);
  ASSERT_TRUE(Settings().IsShowing());
  EXPECT_EQ(Settings().musicButton->State(), State::Active);
  EXPECT_EQ(Settings().notificationsButton->State(), State::Active);
  // Off and on again schedules the weekly reminders.
  Run(TapOnPanel("NotificationsRow/Toggle") + TapOnPanel("NotificationsRow/Toggle"));
  EXPECT_EQ(Settings().notificationsButton->State(), State::Active);
  ASSERT_GT(RemindersOnDisk(), 0u) << "reminders on schedule the weekly reminders";

  // The two earlier presses left the reminders on, so this single press turns them off, as it does
  // music and sound.
  Run(TapOnPanel("MusicRow/Toggle") + TapOnPanel("SoundRow/Toggle") + TapOnPanel("NotificationsRow/Toggle"));
  EXPECT_EQ(SavedInt(Fenra::PrefKeys::Music), 0);
  EXPECT_EQ(SavedInt(Fenra::PrefKeys::Sound), 0);
  EXPECT_EQ(Settings().musicButton->State(), State::Passive);
  EXPECT_EQ(Settings().soundButton->State(), State::Passive);
  EXPECT_EQ(Settings().notificationsButton->State(), State::Passive);
  EXPECT_FLOAT_EQ(Audio().MusicVolume(), 0.0f) << "the music goes silent at once";
  EXPECT_EQ(RemindersOnDisk(), 0u) << "reminders off clear notifications.json";
  // With the effects off a press plays no click.
  const std::size_t played = Audio().Played().size();
  // The count was taken just before this press, so an unchanged count means the press added no
  // sound.
  Run(TapOnPanel("CloseButton"));
  EXPECT_EQ(Audio().Played().size(), played);
  EXPECT_FALSE(Settings().IsShowing());

  // From here on the state can only come from what the first run wrote to the data directory.
  StartGame();
  EXPECT_FLOAT_EQ(Audio().MusicVolume(), 0.0f) << "the next run starts with the music silent";
  EXPECT_EQ(RemindersOnDisk(), 0u) << "the next run schedules no reminders";
  Run(kOpenSettings);
  EXPECT_EQ(Settings().musicButton->State(), State::Passive);
  EXPECT_EQ(Settings().soundButton->State(), State::Passive);
  // No press has touched vibration so far, so this is the state it has without one.
  EXPECT_EQ(Settings().vibrationButton->State(), State::Passive);
  EXPECT_EQ(Settings().notificationsButton->State(), State::Passive);
  const std::size_t silent = Audio().Played().size();
  // Any button would do here: the press is made to see whether it clicks, not for the vibration
  // setting.
  Run(TapOnPanel("VibrationRow/Toggle"));
  EXPECT_EQ(Audio().Played().size(), silent) << "the saved sound switch still holds after the restart";

  // Music back on plays again.
  Run(TapOnPanel("MusicRow/Toggle"));
  EXPECT_FLOAT_EQ(Audio().MusicVolume(), 1.0f);
}

TEST_F(SettingsRunTest, TheMailIsEscapedAndTheShareAndPagesReachTheLinkService) {
  const Engine::Settings& settings = Engine::Settings::Current();
  // Past the safe exit the ad start-up holds for 5 s, whose end would clear a link's flag.
  Run("run 6000\n");
  Run(kOpenSettings);
  // Cleared right before the press, so finding it set afterwards shows that this press set it.
  AppOpenAdManager::IsSafeExit = false;
  Run(TapOnPanel("SupportButton"));
  EXPECT_TRUE(AppOpenAdManager::IsSafeExit);
  ASSERT_EQ(links_.urls.size(), 1u);
  const std::string& mail = links_.urls[0];
  // Blanks must appear as %20. The address is compared exactly as the settings give it, so it must
  // need no escaping itself.
  const std::string start = "mailto:" + settings.GetString(Fenra::SettingsLinks::kSupportEmail) +
                            "?subject=Feedback%20for%20Tallyquest%202&body=Please%20Enter%20your%20message%20here";
  // Searching backwards from position 0 can match only at the very start, which makes this a
  // prefix test.
  EXPECT_EQ(mail.rfind(start, 0), 0u) << mail;
  // Form encoding would write a blank as a plus sign, which a mailto link does not turn back into
  // a blank.
  EXPECT_EQ(mail.find('+'), std::string::npos) << mail;
  EXPECT_EQ(mail.find(' '), std::string::npos) << mail;
  EXPECT_EQ(mail.find('\n'), std::string::npos) << mail;
  // %0A is a line break and %3A a colon. Just the labels are checked, since the values after them
  // depend on the machine and the build.
  EXPECT_NE(mail.find("%0A%0APlease%20Do%20Not%20Modify%20This%0A%0AModel%3A%20"), std::string::npos) << mail;
  EXPECT_NE(mail.find("Application%20Version%3A%20"), std::string::npos) << mail;

  AppOpenAdManager::IsSafeExit = false;
  Run(TapOnPanel("ShareButton"));
  EXPECT_TRUE(AppOpenAdManager::IsSafeExit);
  ASSERT_EQ(links_.shares.size(), 1u);
  EXPECT_EQ(links_.shares[0].subject, "Tallyquest");
  EXPECT_EQ(links_.shares[0].text, settings.GetString(Fenra::SettingsLinks::kStoreUrl));

  const struct {
    const char* button;
    const char* setting;
  } pages[] = {
      {"TwitterButton", Fenra::SettingsLinks::kTwitterUrl},     {"TiktokButton", Fenra::SettingsLinks::kTiktokUrl},
      {"InstagramButton", Fenra::SettingsLinks::kInstagramUrl}, {"SocialPageButton", Fenra::SettingsLinks::kSocialPageUrl},
      {"PrivacyButton", Fenra::SettingsLinks::kPrivacyUrl},     {"TermsButton", Fenra::SettingsLinks::kTermsUrl},
  };
  for (const auto& page : pages) {
    AppOpenAdManager::IsSafeExit = false;
    // Emptied for each page, so the size of 1 below counts this press alone and not the mail or an
    // earlier page.
    links_.urls.clear();
    Run(TapOnPanel(page.button));
    EXPECT_TRUE(AppOpenAdManager::IsSafeExit) << page.button;
    ASSERT_EQ(links_.urls.size(), 1u) << page.button;
    EXPECT_EQ(links_.urls[0], settings.GetString(page.setting)) << page.button;
    // A missing setting could make both sides of the comparison above empty and equal, so the
    // address is also checked for content.
    EXPECT_FALSE(links_.urls[0].empty()) << page.button;
  }
}

TEST_F(SettingsRunTest, ACopiedShareShowsItsNoticeForAWhile) {
  // Makes the recorder answer that the share was copied, which has to be set before the press that
  // asks for it.
  links_.shareResult = Platform::ExternalLinks::kShareCopied;
  Run(kOpenSettings);
  Engine::Node* notice = Settings().copiedNotice.Get();
  ASSERT_NE(notice, nullptr);
  EXPECT_FALSE(notice->ActiveInHierarchy());
  // The press brings its own pause of 300, so the notice is still up at 300 and must be gone by
  // 2300, after the longer run below.
  Run(TapOnPanel("ShareButton"));
  EXPECT_TRUE(notice->ActiveInHierarchy());
  Run("run 2000\n");
  EXPECT_FALSE(notice->ActiveInHierarchy());
}

}  // namespace
