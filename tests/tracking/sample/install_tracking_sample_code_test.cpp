/*
 * Runs the sample from login through recommendations, registrations and rewards by clicking its
 * controls, then reads back the screens, the log and the saved state. The fixture starts the
 * servers, points the settings at them and publishes recommendation files for two apps. Each test
 * builds the scene itself, which leaves room to change a setting or make a file fail first.
 * Handlers run across frames, so a test has to let them settle before it reads their results.
 */
#include "tracking/sample/install_tracking_sample_code.h"

#include "engine/settings.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "tests/support/closed_port.h"
#include "tests/support/fake_device.h"
#include "tests/support/loopback_file_server.h"
#include "tests/support/loopback_game_server.h"
#include "tests/support/wall_clock_wait.h"
#include "tests/tracking/sample/sample_screens_fixture.h"
#include "tests/tracking/server/tracking_stores.h"
#include "tracking/sample/busy_indicator_overlay_controller.h"
#include "tracking/sample/button.h"
#include "tracking/sample/information_popup_controller.h"
#include "tracking/sample/install_track_button_controller.h"
#include "tracking/sample/main_layout_controller.h"
#include "tracking/sample/toggle.h"
#include "tracking/sample/tracker_app_toggle_controller.h"
#include "tracking/server/prefs_keys.h"
#include "tracking/server/tracking_prefs_helper.h"
#include "tracking/server/tracking_server_manager.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <string>
#include <vector>

// The sample's driver in its whole scene, against the loopback game server and a loopback data
// server.
namespace {

using SampleTests::Sample::InstallTrackButtonController;
using SampleTests::Sample::InstallTrackingSampleCode;
using SampleTests::Core::TrackedAppUnapprovedRewardInfo;
using FenraStudio::FenraTrackingSystem::Server::PrefsStringKey;
using FenraStudio::FenraTrackingSystem::Server::TrackingPrefsHelper;
using Json = nlohmann::ordered_json;

// One entry of a recommendation list. The icon and video names are relative and must match the
// files that `Publish` puts: id 20 gives "icon20.png" and "video20.mp4". The entry carries no
// reward amount.
Json ListedApp(int id) {
  return Json{{"AppId", id},
              {"AppDisplayName", "App " + std::to_string(id)},
              {"AppIconUrl", "icon" + std::to_string(id) + ".png"},
              {"AppPromotionVideoUrl", "video" + std::to_string(id) + ".mp4"},
              {"TrackerUrl", "https://store.example/app" + std::to_string(id)}};
}

class InstallTrackingSampleCodeTest : public ::testing::Test {
 protected:
  // The servers start before the settings are written because their ports go into them. A
  // constructor cannot use a fatal assertion, so the outcome is kept in `started_` and `SetUp`
  // reports it.
  InstallTrackingSampleCodeTest() {
    started_ = server_.Start() && files_.Start();
    environment_.Set("TALLYQUEST_DATA_DIR", data_.Path().string());
    settings_.Set("trackingServerType", "Development");
    settings_.Set("trackingServerScheme", "http");
    settings_.Set("trackingServerHost", "127.0.0.1");
    settings_.Set("trackingServerPort", server_.Port());
    settings_.Set("trackingServerKey", server_.ServerKey());
    // The data server's host and port share one setting, whereas the game server has a setting for
    // each.
    settings_.Set("trackingDataServerHost", "127.0.0.1:" + std::to_string(files_.Port()));
    previousSettings_ = Engine::Settings::SetCurrent(&settings_);
    // Apps 10 and 20 are the first two toggles. No lists are published for 30 and 40, so tests
    // switch between the first two.
    Publish(10, {20, 30, 40});
    Publish(20, {10, 30});
  }
  // Takes the scene down while the servers and settings it uses are still in place. The root is
  // null when a test ended before building a scene, and then there is nothing to destroy.
  ~InstallTrackingSampleCodeTest() override {
    if (scene_.screens.root != nullptr) {
      Engine::Destroy(scene_.screens.root);
      Engine::Destroy(scene_.server->GetNode()->Parent());
      // Destroyed objects go away with the next frame, so one has to run before the servers stop.
      host_.Frame();
    }
    // The current settings point at a member of this fixture, so the earlier pointer must be back
    // before that member is destroyed.
    Engine::Settings::SetCurrent(previousSettings_);
    files_.Stop();
    server_.Stop();
  }

  void SetUp() override { ASSERT_TRUE(started_) << "the loopback servers did not start"; }

  // The list and version of an app's recommendations, with an icon and a video for each.
  void Publish(int appId, const std::vector<int>& ids) {
    // For app 20 the list becomes "ait_app_20_platform_10_lng_10.json", and the version file has
    // the same ending. Just the app id varies.
    const std::string suffix = "_app_" + std::to_string(appId) + "_platform_10_lng_10.json";
    files_.Put("/cross/json/version_tracker" + suffix, Json{{"Version", "1"}}.dump());
    Json apps = Json::array();
    for (int id : ids) {
      apps.push_back(ListedApp(id));
      // The icon is a decodable 2 by 2 image, while the video is plain text. Both published lists
      // contain app 30, so its files are put twice with the same contents.
      files_.Put("/cross/json/image/icon" + std::to_string(id) + ".png", SampleTests::FakeImageDecoder::Bytes(2, 2));
      files_.Put("/cross/json/video/video" + std::to_string(id) + ".mp4", "not really a video");
    }
    files_.Put("/cross/json/ait" + suffix, Json{{"RecommendedApps", apps}}.dump());
  }

  void Build() {
    scene_ = SampleTests::Sample::BuildSampleScene(*host_);
    // Set before the first frame runs, so the scene goes by the game server's clock from the
    // start.
    scene_.server->unixTimeSource = [this] { return server_.Now(); };
  }

  // Frames until the driver has no handler left running and the overlay is hidden.
  bool Settle() {
    // Both conditions must hold at the same check: an idle driver with the overlay still showing
    // does not count as settled.
    return TestSupport::RunFramesUntil(host_, [this] {
      return !scene_.driver->Working() && !scene_.screens.overlay->IsVisible();
    });
  }
  bool StartAndSettle() {
    Build();
    return Settle();
  }

  std::vector<int> ButtonIds() const {
    std::vector<int> ids;
    for (const InstallTrackButtonController* button : scene_.screens.layout->InstallTrackButtonControllers()) {
      ids.push_back(button->TrackedApp);
    }
    return ids;
  }
  // Gives null when the app has no button. The tests use the result directly, so they ask for apps
  // they expect to be listed.
  InstallTrackButtonController* ButtonOf(int appId) const {
    for (InstallTrackButtonController* button : scene_.screens.layout->InstallTrackButtonControllers()) {
      if (button->TrackedApp == appId) return button;
    }
    return nullptr;
  }
  // Takes a position, not an app id: 0 is app 10 and 1 is app 20. The index is not checked.
  void ClickToggle(std::size_t index) {
    scene_.screens.layout->TrackerAppToggleControllers()[index]->_toggle.Get()->HandlePointerClick({});
  }
  std::string SavedState() const { return TrackingPrefsHelper::GetString(PrefsStringKey::AppInstallTrackingControlState); }
  // Counts lines equal to the whole text, so "10" does not match a longer line that merely
  // contains it.
  int LoggedLines(const std::string& text) const {
    const auto messages = log_.Messages();
    return static_cast<int>(std::count(messages.begin(), messages.end(), text));
  }
  bool PopupShows() const { return scene_.screens.popup->IsVisible(); }

  // Declared first, so the log is in place before the other members are constructed and until they
  // are destroyed.
  TestSupport::CaptureLog log_;
  TestSupport::TempDirectory data_{"sample-driver"};
  TestSupport::ScopedEnvironment environment_;
  TestSupport::TrackingStores stores_;
  TestSupport::FakeDevice device_;
  SampleTests::FakeImageDecoder decoder_;
  TestSupport::LoopbackGameServer server_;
  TestSupport::LoopbackFileServer files_;
  bool started_ = false;
  Engine::Settings settings_;
  const Engine::Settings* previousSettings_ = nullptr;
  TestSupport::TestHost host_;
  SampleTests::Sample::SampleScene scene_;
};

TEST_F(InstallTrackingSampleCodeTest, StartLogsInAsAGuestAndShowsTheFirstAppsRecommendations) {
  Build();
  // A single frame begins the login without finishing it, which is why the overlay is still
  // expected.
  host_.Frame();
  EXPECT_TRUE(scene_.screens.layout->IsVisible());
  EXPECT_TRUE(scene_.screens.overlay->IsVisible()) << "the overlay covers the login";
  ASSERT_TRUE(Settle());
  EXPECT_TRUE(log_.Contains("Authenticated!"));
  ASSERT_NE(scene_.driver->InstallTracker(), nullptr);
  EXPECT_EQ(scene_.driver->InstallTracker()->CurrentAppId(), 10);
  EXPECT_TRUE(scene_.screens.layout->TrackerAppToggleControllers().front()->IsOn());
  EXPECT_EQ(ButtonIds(), (std::vector<int>{20, 30, 40}));
  // The published entry for app 30 has no amount, so the 32 comes from the sample's own
  // configuration.
  EXPECT_EQ(ButtonOf(30)->_buttonText.Get()->GetText(), "App 30 - Reward: 32");
  EXPECT_NE(ButtonOf(30)->_appIconImage.Get()->TextureSprite(), nullptr) << "the cached icon shows";
  EXPECT_FALSE(TrackingPrefsHelper::GetString(PrefsStringKey::InstalledAppsVersion).empty())
      << "the installed-apps version is saved";
  EXPECT_EQ(files_.RequestCount("/cross/json/ait_app_10_platform_10_lng_10.json"), 1)
      << "the data server is the one trackingDataServerHost names";
}

// Plays both sides of one install. App 10 registers that it promotes 20, app 20 reports itself as
// installed, and app 10 then collects the reward. The order matters, because the reward belongs to
// a tracking that was registered before the install.
TEST_F(InstallTrackingSampleCodeTest, ATrackedInstallIsRewardedOnceWithItsConfiguredAmount) {
  ASSERT_TRUE(StartAndSettle());
  ButtonOf(20)->OnAppInstallationTrackButtonTapped();
  EXPECT_TRUE(scene_.screens.overlay->IsVisible()) << "the overlay covers the registration";
  ASSERT_TRUE(Settle());
  EXPECT_EQ(LoggedLines("10"), 1) << "Registered, as JSON";
  // Tapping a recommendation turns the check flag on. The list stays null because no rewards have
  // been fetched yet.
  EXPECT_EQ(SavedState(), R"({"ShouldCheckRewardsForInstalls":true,"TrackedAppUnapprovedRewardInfos":null})");

  // Makes app 20 the current app, so the register button below reports the install of 20.
  ClickToggle(1);
  ASSERT_TRUE(Settle());
  EXPECT_EQ(scene_.driver->InstallTracker()->CurrentAppId(), 20);
  EXPECT_EQ(ButtonIds(), (std::vector<int>{10, 30}));
  scene_.screens.registerInstallButton->HandlePointerClick({});
  ASSERT_TRUE(Settle());
  EXPECT_EQ(LoggedLines("10"), 2) << "Registered, as JSON";

  ClickToggle(0);
  ASSERT_TRUE(Settle());
  // The published file for app 10 still lists 20, 30 and 40. App 20 is left out because its
  // install is now registered.
  EXPECT_EQ(ButtonIds(), (std::vector<int>{30, 40})) << "an installed app is no longer recommended";

  scene_.screens.rewardButton->HandlePointerClick({});
  ASSERT_TRUE(TestSupport::RunFramesUntil(host_, [this] { return PopupShows(); }));
  EXPECT_EQ(scene_.screens.popup->MessageText(), "Earned rewards:\n\nAppId: 20, Reward: 22\n");
  EXPECT_EQ(scene_.screens.popup->_buttonText.Get()->GetText(), "OK");
  EXPECT_TRUE(log_.Contains("<color=#ffa000>Rewarded App Install: 20</color>"));
  // Collecting turns the flag back off, and the second click on the reward button then shows no
  // popup.
  EXPECT_EQ(SavedState(), R"({"ShouldCheckRewardsForInstalls":false,"TrackedAppUnapprovedRewardInfos":null})");

  scene_.screens.popup->OnButtonTapped();
  scene_.screens.rewardButton->HandlePointerClick({});
  ASSERT_TRUE(Settle());
  EXPECT_FALSE(PopupShows()) << "nothing is due any more";
}

TEST_F(InstallTrackingSampleCodeTest, TheRewardMessageNamesEachAppWithItsAmountOrTenAndAnEmptyListOnlyTheTitle) {
  ASSERT_TRUE(StartAndSettle());
  EXPECT_EQ(scene_.driver->RewardMessage({}), "Earned rewards:\n\n");
  const std::vector<TrackedAppUnapprovedRewardInfo> rewards{
      TrackedAppUnapprovedRewardInfo(10), TrackedAppUnapprovedRewardInfo(20), TrackedAppUnapprovedRewardInfo(30),
      TrackedAppUnapprovedRewardInfo(40), TrackedAppUnapprovedRewardInfo(77)};
  // Apps 10 to 40 have configured amounts, such as 22 for app 20. App 77 has none and falls back
  // to 10.
  EXPECT_EQ(scene_.driver->RewardMessage(rewards),
            "Earned rewards:\n\nAppId: 10, Reward: 12\nAppId: 20, Reward: 22\nAppId: 30, Reward: 32\n"
            "AppId: 40, Reward: 42\nAppId: 77, Reward: 10\n");
}

TEST_F(InstallTrackingSampleCodeTest, SwitchingAToggleOffFetchesNothing) {
  ASSERT_TRUE(StartAndSettle());
  files_.ClearRequests();
  auto* first = scene_.screens.layout->TrackerAppToggleControllers().front();
  // Starts the handler directly, because a click on the toggle that is on leaves it on and would
  // raise no change.
  scene_.driver->StartTask(scene_.driver->OnTrackerAppToggleToggled(first, false));
  // Gives the task some frames in which an unwanted fetch would show up.
  host_.Frames(3);
  EXPECT_TRUE(files_.RequestedPaths().empty());
  EXPECT_EQ(ButtonIds(), (std::vector<int>{20, 30, 40}));
}

TEST_F(InstallTrackingSampleCodeTest, AMissingListLeavesTheButtonAreaEmptyAndHidesTheOverlay) {
  // Both files of app 20 fail, while those of app 10 stay available, so the start succeeds and the
  // switch to the second toggle is what meets the missing list.
  files_.FailPath("/cross/json/ait_app_20_platform_10_lng_10.json", 404);
  files_.FailPath("/cross/json/version_tracker_app_20_platform_10_lng_10.json", 404);
  ASSERT_TRUE(StartAndSettle());
  ClickToggle(1);
  ASSERT_TRUE(Settle());
  EXPECT_TRUE(ButtonIds().empty());
  EXPECT_TRUE(log_.Contains("OnTrackerAppToggleToggled() --> "));
}

TEST_F(InstallTrackingSampleCodeTest, WithoutALoginTheHandlersOnlyLogThatThereIsNoTracker) {
  // Nothing listens on this port, so the login fails. It has to be set before the scene is built,
  // and the start is still expected to settle with the overlay hidden.
  settings_.Set("trackingServerPort", TestSupport::ClosedPort());
  ASSERT_TRUE(StartAndSettle());
  EXPECT_EQ(scene_.driver->InstallTracker(), nullptr);
  EXPECT_TRUE(log_.Contains("Start() --> ", Engine::LogLevel::Error));
  EXPECT_FALSE(log_.Contains("Authenticated!"));

  // Clears the log and the requests left by the start, so the checks below describe the three
  // clicks.
  log_.Clear();
  files_.ClearRequests();
  scene_.screens.registerInstallButton->HandlePointerClick({});
  scene_.screens.rewardButton->HandlePointerClick({});
  ClickToggle(1);
  ASSERT_TRUE(Settle());
  EXPECT_TRUE(log_.Contains("OnRegisterAppInstallButtonTapped() --> there is no install tracker"));
  EXPECT_TRUE(log_.Contains("OnHandleTrackedAppInstallationRewardButtonTapped() --> there is no install tracker"));
  EXPECT_TRUE(log_.Contains("OnTrackerAppToggleToggled() --> there is no install tracker"));
  EXPECT_TRUE(files_.RequestedPaths().empty());
  EXPECT_FALSE(PopupShows());
}

}  // namespace
