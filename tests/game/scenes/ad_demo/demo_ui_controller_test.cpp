/*
 * Taps the ad demo scene through the event system's hit test and checks what arrives at the ad
 * calls, the demo's static data, the information popup and the log. The button tests replace the
 * controller's ad calls with counting doubles whose ads stay open until EndAds, so the time
 * between a tap and its completion can be examined. The offline tests keep the real policy, and
 * the toggle and popup tests need no ad at all. The last test enters through the loader scene
 * instead, with a scene loader of its own.
 */
#include "game/scenes/ad_demo/demo_ui_controller.h"

#include "engine/awaiters.h"
#include "engine/node.h"
#include "engine/scene_loader.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/ads/my_ad_manager.h"
#include "game/scenes/ad_demo/ad_demo_prefab.h"
#include "game/scenes/ad_demo/demo_game_manager.h"
#include "game/scenes/ad_demo/dummy_data_container.h"
#include "game/scenes/ad_demo/information_popup_controller.h"
#include "game/scenes/scenes.h"
#include "game/ui/base/button.h"
#include "game/ui/base/toggle.h"
#include "tests/support/capture_log.h"
#include "tests/support/fake_device.h"
#include "tests/support/test_host.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace {

namespace Demo = FenraStudio::FenraLibs::AdsManager::Demo::Scripts;
using Demo::DummyDataContainer;
using Demo::InformationPopupController;

// An ad that runs until the test lets it end.
struct HeldAd {
  // Polled by both coroutines below; setting it lets the waiting ones finish in a later frame.
  bool ended = false;
};

// The pointer is taken by value, so the coroutine frame and the wait condition keep the ad alive
// while suspended, even if the RecordingAds that started it has gone.
Engine::Task<bool> HeldInterstitial(std::shared_ptr<HeldAd> ad) {
  Engine::WaitUntil ended([ad] { return ad->ended; });
  co_await ended;
  co_return true;
}

// Ends with Cancelled, the same answer EndAds gives to the callback form, so both rewarded buttons
// can share one expected popup message.
Engine::Task<RewardedAdResult> HeldRewarded(std::shared_ptr<HeldAd> ad) {
  Engine::WaitUntil ended([ad] { return ad->ended; });
  co_await ended;
  co_return RewardedAdResult::Cancelled;
}

// The ad policy's operations as the demo calls them, counted; the ads run until the test ends them.
struct RecordingAds {
  int interstitials = 0;
  int rewardedAds = 0;
  int shownBanners = 0;
  int hiddenBanners = 0;
  int destroyedBanners = 0;
  // One flag serves all the async ads and is not set back. After EndAds, an async ad started by a
  // later tap finds its condition already true.
  std::shared_ptr<HeldAd> held = std::make_shared<HeldAd>();
  // Holds the callback of the ad that is running, and is empty when none is. The async forms don't
  // use it.
  std::function<void(bool)> interstitialDone;
  std::function<void(RewardedAdResult)> rewardedDone;

  // Sums every counter, so a test can show that a tap made no call other than the one it expects.
  int Total() const { return interstitials + rewardedAds + shownBanners + hiddenBanners + destroyedBanners; }

  // Ends every ad that runs: the callback forms answer shown / Cancelled.
  void EndAds() {
    held->ended = true;
    // The member is emptied before the callback runs. A callback that starts another ad can then
    // store its own without losing it, and a second EndAds doesn't answer the same ad twice.
    if (auto done = std::exchange(interstitialDone, {})) done(true);
    if (auto done = std::exchange(rewardedDone, {})) done(RewardedAdResult::Cancelled);
  }

  // The lambdas capture this object by pointer, so it must stay where it is for as long as the
  // controller may call them.
  Demo::DemoAdCalls Doubles() {
    Demo::DemoAdCalls calls;
    calls.showInterstitial = [this](std::function<void(bool)> onComplete) {
      ++interstitials;
      interstitialDone = std::move(onComplete);
    };
    // The callback parameter is ignored on purpose: the async form reports through the value its
    // task returns.
    calls.showInterstitialAsync = [this](std::function<void(bool)>) {
      ++interstitials;
      return HeldInterstitial(held);
    };
    calls.showRewardedAd = [this](std::function<void(RewardedAdResult)> onComplete) {
      ++rewardedAds;
      rewardedDone = std::move(onComplete);
    };
    calls.showRewardedAdAsync = [this](std::function<void(RewardedAdResult)>) {
      ++rewardedAds;
      return HeldRewarded(held);
    };
    calls.showBanner = [this] { ++shownBanners; };
    calls.hideBanner = [this] { ++hiddenBanners; };
    calls.destroyBanner = [this] { ++destroyedBanners; };
    return calls;
  }
};

class AdDemoTest : public ::testing::Test {
 protected:
  AdDemoTest() {
    // These statics outlive a test, so they are put back before the scene is built. An interval of
    // 20 agrees with the toggle at index 1, which is expected to start on.
    DummyDataContainer::IsRemoveAdsActive = false;
    DummyDataContainer::InterstitialShowInterval = 20;
    parts_ = Demo::BuildAdDemoScene(host_.Get());
  }

  // A tap on the centre of the node at the path, through the event system's hit test.
  void Tap(const char* path) {
    Engine::Node* node = host_->Find(path);
    // A fatal assertion inside a helper leaves only the helper. The calling test goes on after a
    // failed lookup, so later failures may just follow from this one.
    ASSERT_NE(node, nullptr) << path;
    host_->Events().Tap(Engine::UI::RectTransform::Of(node)->WorldRect().Center());
    host_.Frame();
  }
  std::string PopupText(const char* path) {
    return host_.Get().Find(std::string("InformationPopup/Content/Panel/") + path)->GetComponent<Engine::UI::Text>()->GetText();
  }

  // Members are destroyed in reverse order, so the host and its scene go while the log capture and
  // the fake device are still in place.
  TestSupport::CaptureLog log_;
  TestSupport::FakeDevice device_;
  TestSupport::TestHost host_;
  Demo::AdDemoParts parts_;
};

class RecordedAdDemoTest : public AdDemoTest {
 protected:
  // The base constructor has already built the scene by now, so the controller exists and its
  // calls can be replaced before any tap.
  RecordedAdDemoTest() { parts_.controller->ads = ads_.Doubles(); }
  RecordingAds ads_;
};

struct LockCase {
  const char* button;
  // Which count the button's tap raises.
  int RecordingAds::*count;
  // The log line once its ad has ended.
  const char* logLine;
  // True for the rewarded buttons, whose result opens the information popup over the demo's
  // buttons.
  bool showsPopup;
};

class AdButtonLockTest : public RecordedAdDemoTest, public ::testing::WithParamInterface<LockCase> {};

// Follows the count through the lock. It is 1 after the first tap and stays 1 after the second.
// Once the ad has ended, a third tap brings an interstitial to 2, while a rewarded button stays at
// 1 under the popup and reaches 2 after the popup is closed and the button tapped again.
TEST_P(AdButtonLockTest, ASecondTapDoesNothingUntilTheAdHasCompleted) {
  const LockCase& c = GetParam();
  const std::string path = std::string("DemoCanvas/Buttons/") + c.button;
  Tap(path.c_str());
  EXPECT_EQ(ads_.*c.count, 1);
  Tap(path.c_str());
  // Runs on for a while, so that a second ad started with a delay would be counted as well.
  host_.Frames(30);
  EXPECT_EQ(ads_.*c.count, 1) << "a locked button passed a second tap on";
  EXPECT_FALSE(log_.Contains(c.logLine));

  ads_.EndAds();
  // The callback forms are answered inside EndAds, but the async ones resume when their wait is
  // polled again, which takes a frame.
  host_.Frames(2);
  EXPECT_TRUE(log_.Contains(c.logLine));
  EXPECT_EQ(InformationPopupController::Instance()->IsVisible(), c.showsPopup);
  if (c.showsPopup) {
    EXPECT_EQ(PopupText("Message"), "Cancelled");
    EXPECT_EQ(PopupText("Button/Label"), "Ok");
  }
  Tap(path.c_str());
  EXPECT_EQ(ads_.*c.count, c.showsPopup ? 1 : 2) << "the popup covers the rewarded buttons";
  if (c.showsPopup) {
    Tap("InformationPopup/Content/Panel/Button");
    Tap(path.c_str());
    EXPECT_EQ(ads_.*c.count, 2) << "the button was not unlocked";
  }
}

INSTANTIATE_TEST_SUITE_P(
    AdButtons, AdButtonLockTest,
    ::testing::Values(
        LockCase{"ShowInterstitialButton", &RecordingAds::interstitials, "OnShowInterstitialButtonTapped --> True", false},
        LockCase{"ShowInterstitialAsyncButton", &RecordingAds::interstitials,
                 "OnShowInterstitialAsyncButtonTapped --> True", false},
        LockCase{"ShowRewardedButton", &RecordingAds::rewardedAds, "OnShowRewardedButtonTapped --> Cancelled", true},
        LockCase{"ShowRewardedAsyncButton", &RecordingAds::rewardedAds,
                 "OnShowRewardedAsyncButtonTapped --> Cancelled", true}));

TEST_F(RecordedAdDemoTest, TheBannerButtonsPassTheirCallOn) {
  Tap("DemoCanvas/Buttons/ShowBannerButton");
  Tap("DemoCanvas/Buttons/HideBannerButton");
  Tap("DemoCanvas/Buttons/DestroyBannerButton");
  EXPECT_EQ(ads_.shownBanners, 1);
  EXPECT_EQ(ads_.hiddenBanners, 1);
  EXPECT_EQ(ads_.destroyedBanners, 1);
  // A total of three rules out a tap that reached two banner calls or an ad.
  EXPECT_EQ(ads_.Total(), 3);
}

TEST_F(RecordedAdDemoTest, AdRemovalOnDestroysTheBannerAndOffOnlyClearsTheFlag) {
  Tap("DemoCanvas/Buttons/RemoveAdsOnButton");
  EXPECT_TRUE(DummyDataContainer::IsRemoveAdsActive);
  EXPECT_EQ(ads_.destroyedBanners, 1);
  EXPECT_EQ(ads_.Total(), 1);

  Tap("DemoCanvas/Buttons/RemoveAdsOffButton");
  EXPECT_FALSE(DummyDataContainer::IsRemoveAdsActive);
  // The total is still the one call from switching removal on.
  EXPECT_EQ(ads_.Total(), 1) << "ad removal off called the ad policy";
}

TEST_F(AdDemoTest, TheStartingIntervalToggleIsOnAndSwitchingAnotherOnPicksItsInterval) {
  ASSERT_EQ(parts_.intervalToggles.size(), 3u);
  EXPECT_TRUE(parts_.intervalToggles[1]->IsOn());
  Tap("DemoCanvas/IntervalToggles/Interval60");
  EXPECT_EQ(DummyDataContainer::InterstitialShowInterval, 60);
  EXPECT_TRUE(log_.Contains("InterstitialShowIntervalToggleSelected: 60"));
  EXPECT_FALSE(parts_.intervalToggles[1]->IsOn()) << "only one interval toggle is on at a time";
  // Switching 60 on also switches 20 off. The handler has to ignore that change, or it would log
  // 20 and could put the old interval back.
  EXPECT_FALSE(log_.Contains("InterstitialShowIntervalToggleSelected: 20"));
  Tap("DemoCanvas/IntervalToggles/Interval0");
  EXPECT_EQ(DummyDataContainer::InterstitialShowInterval, 0);
}

TEST_F(AdDemoTest, AToggleSwitchedOffLogsNothingAndKeepsTheInterval) {
  Tap("DemoCanvas/IntervalToggles/Interval60");
  // The first tap logged the selection of 60, so the log is cleared to leave only what the second
  // tap adds.
  log_.Clear();
  Tap("DemoCanvas/IntervalToggles/Interval60");
  // Tapping the toggle that is on switches it off and leaves the whole group off, yet the interval
  // chosen last stays in force.
  EXPECT_FALSE(parts_.intervalToggles[2]->IsOn());
  EXPECT_EQ(DummyDataContainer::InterstitialShowInterval, 60);
  EXPECT_FALSE(log_.Contains("InterstitialShowIntervalToggleSelected"));
}

// The demo over the real ad policy: offline, a rewarded request fails to load without asking any
// network.
class OfflineRewardedTest : public AdDemoTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(OfflineRewardedTest, ShowsThePopupWithFailedToLoad) {
  device_.SetReachable(false);
  const std::string button = GetParam();
  Tap(("DemoCanvas/Buttons/" + button).c_str());
  host_.Frames(2);
  EXPECT_TRUE(InformationPopupController::Instance()->IsVisible());
  EXPECT_EQ(PopupText("Message"), "FailedToLoad");
  EXPECT_EQ(PopupText("Button/Label"), "Ok");
  const std::string handler = button == "ShowRewardedButton" ? "OnShowRewardedButtonTapped" : "OnShowRewardedAsyncButtonTapped";
  EXPECT_TRUE(log_.Contains(handler + " --> FailedToLoad"));
  // A failed load has to release the lock as a finished ad does, otherwise the button would stay
  // dead after one offline tap.
  EXPECT_TRUE(parts_.controller->_showRewardedButton->canClick);
  EXPECT_TRUE(parts_.controller->_showRewardedAsyncButton->canClick);
}

INSTANTIATE_TEST_SUITE_P(RewardedButtons, OfflineRewardedTest,
                         ::testing::Values("ShowRewardedButton", "ShowRewardedAsyncButton"));

TEST_F(AdDemoTest, ThePopupClosesFromItsButtonAndFromTheAreaAroundIt) {
  InformationPopupController* popup = InformationPopupController::Instance();
  ASSERT_EQ(popup, parts_.popup);
  EXPECT_FALSE(popup->IsVisible());
  for (const char* closer : {"InformationPopup/Content/Panel/Button", "InformationPopup/Content/Disabler"}) {
    SCOPED_TRACE(closer);
    popup->Show("Rewarded", "Ok");
    EXPECT_TRUE(popup->IsVisible());
    host_.Frame();
    Engine::Node* node = host_->Find(closer);
    // The dim's free corner, away from the panel.
    const Engine::Vector2 point = std::string(closer).ends_with("Disabler")
                                      ? Engine::Vector2{40, 40}
                                      : Engine::UI::RectTransform::Of(node)->WorldRect().Center();
    host_->Events().Tap(point);
    host_.Frame();
    EXPECT_FALSE(popup->IsVisible());
  }
  // A press on the panel itself keeps it open.
  popup->Show("Rewarded", "Ok");
  host_.Frame();
  host_->Events().Tap(Engine::UI::RectTransform::Of(host_->Find("InformationPopup/Content/Panel/Message"))->WorldRect().Center());
  host_.Frame();
  EXPECT_TRUE(popup->IsVisible());
}

TEST_F(AdDemoTest, ALaterPopupDestroysItsOwnObject) {
  const Demo::AdDemoParts second = Demo::BuildAdDemoScene(host_.Get());
  // A weak reference, because the second popup is destroyed within the next frame and a raw
  // pointer would then dangle.
  const Engine::WeakRef<InformationPopupController> later(second.popup);
  host_.Frame();
  EXPECT_EQ(InformationPopupController::Instance(), parts_.popup);
  EXPECT_EQ(later.Get(), nullptr);
}

// The loader scene over a scene loader that knows the demo: the loading dots start, the demo scene
// replaces the loader and the load is logged; the ad policy of the run is made and kept.
TEST(AdDemoLoaderTest, LoadsTheDemoSceneAndLogsIt) {
  TestSupport::CaptureLog log;
  TestSupport::FakeDevice device;
  TestSupport::TestHost host;
  Engine::SceneLoader loader(host.Get());
  // Scene code finds the loader through this global, so the local one is installed before the
  // first load and the former one is put back at the end.
  Engine::SceneLoader* previous = Engine::SceneLoader::SetCurrent(&loader);
  Fenra::Scenes::RegisterScenes(loader);
  ASSERT_TRUE(loader.LoadScene(Fenra::Scenes::kAdDemoLoaderScene));
  ASSERT_NE(host->Find("DemoGameManager"), nullptr);
  using FenraStudio::FenraLibs::AdsManager::CustomizableScripts::MyAdManager;
  ASSERT_NE(MyAdManager::Instance(), nullptr);

  // The load runs over several frames: the loader scene is the active one first, and the demo
  // replaces it while these frames pass.
  host.Frames(5);
  EXPECT_EQ(loader.ActiveScene(), "Demo");
  EXPECT_EQ(host->Find("DemoGameManager"), nullptr);
  EXPECT_NE(host->Find("DemoCanvas/Buttons/ShowRewardedButton"), nullptr);
  EXPECT_TRUE(log.Contains("Demo scene is loaded!"));
  EXPECT_NE(host->Find("MyAdManager"), nullptr) << "the ad policy is kept across the load";
  Engine::SceneLoader::SetCurrent(previous);
}

}  // namespace
