/*
 * Builds the cross-promo panel together with its controller and checks what appears as the panel's
 * root node is switched on and off, and what its play button opens. A test calls Build, which
 * configures the controller and waits for the list, and then Enable, Disable and TapPlay, each of
 * which runs a frame so that the panel can react before the checks. Links go to a recorder, which
 * also notes the safe-exit flag at the moment of each opening.
 */
#include "game/menus/cross_promo/cross_promo_script.h"

#include "engine/ui/event_system.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/video/video_player.h"
#include "game/ads/app_open_ad_manager.h"
#include "game/menus/cross_promo/cross_promo_prefab.h"
#include "tests/game/menus/cross_promo/cross_promo_fixture.h"
#include "tests/support/fake_video_decoder.h"
#include "tests/support/recording_external_links.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using Fenra::CrossPromo::CrossPromoController;
using Fenra::CrossPromo::CrossPromoParts;
using Fenra::CrossPromo::CrossPromoScript;
using FenraStudio::FenraLibs::AdsManager::Core::AppOpenAdManager;

// Only the second entry's video is ever put on the server, as the first enable shows index 1,
// Beta.
constexpr const char* kThreeApps =
    "3\nAlpha\ncom.fenra.alpha\nalpha.mp4\nBeta\ncom.fenra.beta\nbeta.mp4\nGamma\ncom.fenra.gamma\ngamma.mp4";

// The panel as the game builds it, over a controller whose first list try answers.
class CrossPromoScriptTest : public CrossPromoTestSupport::CrossPromoFixture {
 protected:
  void SetUp() override {
    CrossPromoFixture::SetUp();
    // The flag is static and outlives a test, so it is reset both before and after each one.
    AppOpenAdManager::IsSafeExit = false;
    // Read inside the callback, since a look at the flag after the tap could not tell whether it
    // was set before or after the link was opened.
    links_.onOpen = [this](const std::string&) { safeExitWhenOpened_.push_back(AppOpenAdManager::IsSafeExit); };
  }
  void TearDown() override {
    AppOpenAdManager::IsSafeExit = false;
    CrossPromoFixture::TearDown();
  }

  // Builds the panel and its controller and waits for the list (none when `list` is empty).
  void Build(const std::string& list) {
    // The file has to be there before the first frame, because that is when the controller asks
    // for its list. The same holds for the controller fields set below.
    if (!list.empty()) files_.Put("/cross/android/tallyquest_EN.txt", list);
    parts_ = Fenra::CrossPromo::BuildCrossPromo(host_.Get());
    CrossPromoController* controller = parts_.controller;
    controller->persistentDataPath = DataDir();
    controller->serverVideoURLHttps = files_.BaseUrl() + "/cross/video/";
    controller->serverURLHttps = controller->serverURLHttp;
    // With no list to come, the lines would stay empty and the wait below would fail, so a single
    // frame lets the controller start.
    if (list.empty()) {
      host_.Frame();
      return;
    }
    // A failed assertion leaves only this helper, not the test that called it.
    ASSERT_TRUE(RunUntil([&] { return !controller->lines.empty(); }));
  }

  Engine::Node* Root() const { return parts_.panel->GetNode(); }
  Engine::Node* Body() const { return parts_.panel->bg.Get(); }
  std::string NameShown() const { return parts_.panel->nameText.Get()->GetText(); }
  void Enable() {
    Root()->SetActive(true);
    host_.Frame();
  }
  void Disable() {
    Root()->SetActive(false);
    host_.Frame();
  }
  // Taps the centre of the button's rectangle through the event system, so the button must be
  // active and reachable, as it must be for a player's finger.
  void TapPlay() {
    const auto center = Engine::UI::RectTransform::Of(Root()->Find("Body/Panel/PlayButton"))->WorldRect().Center();
    host_->Events().Tap(center);
    host_.Frame();
  }

  TestSupport::RecordingExternalLinks links_;
  std::vector<bool> safeExitWhenOpened_;
  CrossPromoParts parts_;
};

TEST_F(CrossPromoScriptTest, IsBuiltInactiveWithItsBodyHidden) {
  Build(kThreeApps);
  EXPECT_FALSE(Root()->ActiveSelf());
  EXPECT_FALSE(Body()->ActiveSelf());
  EXPECT_EQ(CrossPromoController::Instance(), parts_.controller);
}

// The names follow the show index 1, 2, 0, 1. It moves once per enable, so the panel has to be
// disabled in between.
TEST_F(CrossPromoScriptTest, ShowsTheNextEntryEachTimeItIsEnabled) {
  Build(kThreeApps);
  for (const char* expected : {"Beta", "Gamma", "Alpha", "Beta"}) {
    SCOPED_TRACE(expected);
    Enable();
    EXPECT_TRUE(Body()->ActiveSelf());
    EXPECT_EQ(NameShown(), expected);
    EXPECT_EQ(parts_.panel->titleText.Get()->GetText(), "TITLE");
    EXPECT_EQ(parts_.panel->buttonPlayText.Get()->GetText(), "PLAY");
    Disable();
  }
}

// The three lists are none at all, a valid one with no entries, and a refused one: a count of 4
// needs 13 lines and only 3 are there.
TEST_F(CrossPromoScriptTest, HidesItsBodyWithoutAListOrWithAnEmptyOne) {
  for (const char* list : {"", "0", "4\nAlpha\ncom.fenra.alpha"}) {
    SCOPED_TRACE(list);
    Build(list);
    Enable();
    EXPECT_FALSE(Body()->ActiveSelf());
    EXPECT_EQ(NameShown(), "");
    Disable();
    // Both nodes go before the next Build. A controller left over would make the new one give way.
    Engine::Destroy(parts_.controller->GetNode());
    Engine::Destroy(Root());
    host_.Frame();
    files_.Clear();
  }
}

// No video is on the server, so the file never appears. The panel shows the name all the same and
// keeps one task that checks for the video until the panel is disabled.
TEST_F(CrossPromoScriptTest, AVideoThatCannotBePreparedLeavesTheNameWithoutAPictureAndIsCheckedWhileEnabled) {
  Build(kThreeApps);
  Enable();
  host_.Advance(1.0);
  EXPECT_TRUE(Body()->ActiveSelf());
  EXPECT_EQ(NameShown(), "Beta");
  EXPECT_EQ(parts_.panel->rawImage.Get()->Texture(), nullptr);
  EXPECT_FALSE(parts_.panel->videoPlayer.Get()->IsPrepared());
  EXPECT_EQ(parts_.panel->Tasks().Count(), 1u) << "still checking";
  Disable();
  EXPECT_EQ(parts_.panel->Tasks().Count(), 0u) << "the checks end with the panel";
}

TEST_F(CrossPromoScriptTest, APreparedVideoShowsInTheRawImageAndPlays) {
  // Any file opens as ten grey frames of 2 by 2 pixels, 0.1 s apart.
  TestSupport::FakeVideoDecoder decoder("", 10, 0x80);
  files_.Put("/cross/video/beta.mp4", "beta video");
  Build(kThreeApps);
  // The download is finished first, so that the enable finds the file in the video folder.
  ASSERT_TRUE(RunUntil([&] { return std::filesystem::exists(VideoDir() / "beta.mp4"); }));
  Enable();
  ASSERT_TRUE(RunUntil([&] { return parts_.panel->videoPlayer.Get()->IsPlaying(); }));
  Engine::VideoPlayer* player = parts_.panel->videoPlayer.Get();
  EXPECT_EQ(player->Url(), (VideoDir() / "beta.mp4").string());
  EXPECT_NE(parts_.panel->rawImage.Get()->Texture(), nullptr);
  // The image shows the player's own texture, so new frames appear without further work by the
  // panel.
  EXPECT_EQ(parts_.panel->rawImage.Get()->Texture(), player->Texture());
  // The checking task ends once the video plays.
  EXPECT_EQ(parts_.panel->Tasks().Count(), 0u);
}

TEST_F(CrossPromoScriptTest, ThePlayButtonOpensTheStorePageOfTheEntryOnShowAsASafeExit) {
  Build(kThreeApps);
  Enable();
  TapPlay();
  // Switching the panel off and on moves it from Beta to Gamma, so the second tap must open
  // another page.
  Disable();
  Enable();
  TapPlay();
  EXPECT_EQ(links_.urls, (std::vector<std::string>{"market://details?id=com.fenra.beta",
                                                   "market://details?id=com.fenra.gamma"}));
  // True in both records means that the flag was up when each link went out.
  EXPECT_EQ(safeExitWhenOpened_, (std::vector<bool>{true, true}));
  EXPECT_TRUE(AppOpenAdManager::IsSafeExit);
}

// The ids break the form of a package name in different ways: a single part, a part starting with
// a digit, an empty part in the middle, at the start or at the end, and characters other than
// plain letters, digits and dots.
TEST_F(CrossPromoScriptTest, APackageIdThatIsNotAPackageNameOpensNothing) {
  for (const char* id : {"com", "com.1fenra", "com..fenra", ".com.fenra", "com.fenra.", "javascript:alert(1)",
                         "com.fenra&referrer=x", "com.f\xc3\xa9nra", "com/fenra"}) {
    SCOPED_TRACE(id);
    log_.Clear();
    Build(std::string("1\nOdd\n") + id + "\nodd.mp4");
    Enable();
    // A bad package id does not refuse the list. The entry is still shown, and only the tap is
    // turned down, with the safe-exit flag left unset.
    ASSERT_EQ(NameShown(), "Odd");
    TapPlay();
    EXPECT_TRUE(links_.urls.empty());
    EXPECT_FALSE(AppOpenAdManager::IsSafeExit);
    EXPECT_TRUE(log_.Contains("is not a package name", Engine::LogLevel::Warning));
    Disable();
    Engine::Destroy(parts_.controller->GetNode());
    Engine::Destroy(Root());
    host_.Frame();
  }
}

}  // namespace
