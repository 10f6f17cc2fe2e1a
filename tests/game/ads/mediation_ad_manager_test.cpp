/*
 * Runs the mediation adapter against a simulated SDK whose loads and shows take fixed times and
 * whose outcomes are queued per ad unit. A test installs settings and SDK, calls Init, advances
 * the host's clock, and then reads the adapter's state, its events and the SDK's counters.
 * Start-up takes 100 ms and a load 100 ms more, and a failed load is retried after a growing wait,
 * so the amounts of time passed to Advance decide which step a test sees. The order matters
 * throughout: outcomes have to be queued before the load or show that uses them.
 */
#include "game/ads/mediation_ad_manager.h"

#include "game/ads/ad_manager_settings.h"
#include "platform/ads/simulated_mediation_sdk.h"
#include "tests/support/capture_log.h"
#include "tests/support/test_host.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

using FenraStudio::FenraLibs::AdsManager::Core::AdManager;
using FenraStudio::FenraLibs::AdsManager::Core::AdManagerSettings;
using FenraStudio::FenraLibs::AdsManager::Core::MediationAdManager;
using Platform::Ads::MediationBannerPosition;
using Platform::Ads::SimulatedMediationSdk;
using InitState = AdManager::InitState;
using LoadOutcome = SimulatedMediationSdk::LoadOutcome;
using ShowOutcome = SimulatedMediationSdk::ShowOutcome;
using Result = AdManager::RewardedAdResult;

// 86 characters that occur nowhere else, so a search through the log lines finds the key if it was
// ever written.
const std::string kKey = std::string(43, 'a') + std::string(43, '7');
// The unit ids differ from one another because the SDK's outcomes and counters are kept per id.
const std::string kBanner = "m/banner";
const std::string kInterstitial = "m/interstitial";
const std::string kRewarded = "m/rewarded";

// Short waits for start-up and loads, and a full second for a show, so a test can stop while an ad
// is on screen.
SimulatedMediationSdk::Options Options() {
  SimulatedMediationSdk::Options options;
  options.initializeDelayMs = 100;
  options.loadDelayMs = 100;
  options.showMs = 1000;
  return options;
}

// Gives each test an adapter that is not yet started. Tests that look at start-up call Init, the
// others Start.
class MediationAdManagerTest : public ::testing::Test {
 protected:
  MediationAdManagerTest() {
    settings_._mediationSdkKey = kKey;
    settings_._mediationAndroidBannerAdUnitId = kBanner;
    settings_._mediationAndroidInterstitialAdUnitId = kInterstitial;
    settings_._mediationAndroidRewardedAdUnitId = kRewarded;
    // The adapter reads its settings through this static pointer, so later changes to settings_
    // reach it too.
    AdManager::ADManagerSettings = &settings_;
    // The SDK has to be current before Init, which only logs an error without one.
    previousSdk_ = Platform::Ads::MediationSdk::SetCurrent(&sdk_);
    adapter_ = host_->CreateNode("AdManager")->AddComponent<MediationAdManager>();
  }
  ~MediationAdManagerTest() override {
    // Both pointers lead to members of this fixture or to objects it replaced them with, so they
    // are reset before the members go.
    AdManager::ADManagerSettings = nullptr;
    Platform::Ads::MediationSdk::SetCurrent(previousSdk_);
  }

  // The defaults are the plain case: both switches on, no colour, no do-not-sell, consent given.
  void Init(bool banner = true, bool interstitial = true, std::optional<Engine::Color> color = std::nullopt,
            bool doNotSell = false, bool consent = true) {
    // The mute setter records its calls instead of muting, so a test can check their order as well
    // as their values.
    adapter_->Init(MediationBannerPosition::BottomCenter, banner, interstitial, color,
                   [this](bool muted) { mutes_.push_back(muted); }, doNotSell, consent);
  }
  // Started and every unit's first load answered.
  void Start(bool banner = true, bool interstitial = true) {
    Init(banner, interstitial);
    // Start-up ends at 0.1 s and the first loads at 0.2 s; the rest is slack. A first load that
    // failed is by now in its 2 s wait, which ends at about 2.2 s.
    host_.Advance(0.35);
    ASSERT_EQ(adapter_->InitializationState(), InitState::Initialized);
  }

  TestSupport::TestHost host_;
  SimulatedMediationSdk sdk_{Options()};
  AdManagerSettings settings_;
  Platform::Ads::MediationSdk* previousSdk_ = nullptr;
  MediationAdManager* adapter_ = nullptr;
  // True when an ad takes over the sound, false when it gives it back; a full show leaves {true,
  // false}.
  std::vector<bool> mutes_;
};

TEST_F(MediationAdManagerTest, InitHandsTheSdkItsKeyAndTheConsentAnswersInOrder) {
  // All four combinations, so two swapped arguments cannot go unnoticed.
  const struct {
    bool doNotSell;
    bool consent;
  } cases[] = {{false, true}, {true, false}, {true, true}, {false, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.doNotSell << c.consent);
    // A fresh SDK per case, since the recorded start-up calls would otherwise pile up.
    SimulatedMediationSdk sdk(Options());
    Platform::Ads::MediationSdk::SetCurrent(&sdk);
    auto* adapter = host_->CreateNode("AdManager")->AddComponent<MediationAdManager>();
    adapter->Init(MediationBannerPosition::BottomCenter, true, true, std::nullopt, {}, c.doNotSell, c.consent);
    // The consent answers have to be in place before InitializeSdk, so the order is compared and
    // not just the set of calls.
    EXPECT_EQ(sdk.StartUpCalls(), (std::vector<std::string>{"SetSdkKey", "SetHasUserConsent", "SetDoNotSell",
                                                            "SetCreativeDebuggerEnabled", "InitializeSdk"}));
    EXPECT_EQ(sdk.SdkKey(), kKey);
    EXPECT_EQ(sdk.DoNotSell(), c.doNotSell);
    EXPECT_EQ(sdk.HasUserConsent(), c.consent);
    EXPECT_FALSE(sdk.CreativeDebuggerEnabled());
    // The local SDK ends with this pass of the loop, so the adapter has to be gone before that;
    // the frame carries out the destruction.
    Engine::Destroy(adapter->GetNode());
    host_.Frame();
  }
  Platform::Ads::MediationSdk::SetCurrent(&sdk_);
}

TEST_F(MediationAdManagerTest, TheSdksEventsReachTheAdapterLaterOnTheMainThread) {
  std::vector<std::thread::id> threads;
  // The subscription objects are kept in variables so that they last for the whole test.
  Engine::Subscription initialized = adapter_->Initialized.Subscribe([&] { threads.push_back(std::this_thread::get_id()); });
  Engine::Subscription loaded = adapter_->RewardedAdLoaded.Subscribe([&] { threads.push_back(std::this_thread::get_id()); });
  Init();
  // Init has returned, but the SDK's answer is still to come, so the state is Initializing and no
  // event was raised.
  EXPECT_EQ(adapter_->InitializationState(), InitState::Initializing);
  EXPECT_TRUE(threads.empty()) << "raised inside Init";
  host_.Advance(0.35);
  EXPECT_EQ(adapter_->InitializationState(), InitState::Initialized);
  // One Initialized and one RewardedAdLoaded; another load or a repeated event would make it more.
  ASSERT_EQ(threads.size(), 2u);
  for (const auto& id : threads) EXPECT_EQ(id, std::this_thread::get_id());
  // Start-up set up all three kinds.
  EXPECT_TRUE(sdk_.BannerExists(kBanner));
  EXPECT_EQ(sdk_.LoadCount(kBanner), 1);
  EXPECT_TRUE(adapter_->IsInterstitialReady());
  EXPECT_TRUE(adapter_->IsRewardedReady());
}

TEST_F(MediationAdManagerTest, ASecondInitChangesNothing) {
  // The first call's values differ from those of the second in position, both switches, colour and
  // both consent answers, so whatever leaked through would show.
  Init(true, true, std::nullopt, false, true);
  adapter_->Init(MediationBannerPosition::TopLeft, false, false, Engine::Color{0, 0, 0, 1},
                 [this](bool) { mutes_.push_back(true); }, true, false);
  host_.Advance(0.35);
  // The second Init came during start-up, this third one comes after it; neither may start
  // anything.
  adapter_->Init(MediationBannerPosition::TopLeft, false, false, std::nullopt, {}, true, false);
  // The five calls of a single start-up.
  EXPECT_EQ(sdk_.StartUpCalls().size(), 5u);
  EXPECT_FALSE(sdk_.DoNotSell());
  EXPECT_TRUE(sdk_.HasUserConsent());
  EXPECT_EQ(sdk_.BannerPosition(kBanner), MediationBannerPosition::BottomCenter);
  ASSERT_TRUE(sdk_.BannerBackgroundColor(kBanner).has_value());
  // No colour was given first, so the banner is clear, with alpha 0; the black of the second call
  // has alpha 1.
  EXPECT_FLOAT_EQ(sdk_.BannerBackgroundColor(kBanner)->a, 0.0f);
  EXPECT_TRUE(adapter_->IsInterstitialReady()) << "the interstitial switch of the second Init took";
  std::optional<bool> shown;
  adapter_->ShowInterstitial([&](bool s) { shown = s; });
  host_.Advance(1.2);
  EXPECT_EQ(shown, true);
  // The second setter would have recorded true both times, giving {true, true}.
  EXPECT_EQ(mutes_, (std::vector<bool>{true, false})) << "the mute setter of the second Init took";
}

TEST_F(MediationAdManagerTest, TheBannerGetsThePositionAndTheGivenColourOrClearWhite) {
  // Without a colour the banner gets white with alpha 0, so it is the alpha that makes it
  // invisible, not a missing value.
  const struct {
    std::optional<Engine::Color> given;
    Engine::Color expected;
  } cases[] = {{std::nullopt, Engine::Color{1, 1, 1, 0}}, {Engine::Color{0.2f, 0.4f, 0.6f, 1}, Engine::Color{0.2f, 0.4f, 0.6f, 1}}};
  for (const auto& c : cases) {
    SimulatedMediationSdk sdk(Options());
    Platform::Ads::MediationSdk::SetCurrent(&sdk);
    Engine::Node* node = host_->CreateNode("AdManager");
    auto* adapter = node->AddComponent<MediationAdManager>();
    adapter->Init(MediationBannerPosition::TopRight, true, true, c.given, {}, false, true);
    // Past the start-up at 0.1 s, when the banner is made, but before its load ends at 0.2 s; the
    // colour does not wait for the load.
    host_.Advance(0.15);
    ASSERT_TRUE(sdk.BannerBackgroundColor(kBanner).has_value());
    const Engine::Color color = *sdk.BannerBackgroundColor(kBanner);
    EXPECT_FLOAT_EQ(color.r, c.expected.r);
    EXPECT_FLOAT_EQ(color.g, c.expected.g);
    EXPECT_FLOAT_EQ(color.b, c.expected.b);
    EXPECT_FLOAT_EQ(color.a, c.expected.a);
    EXPECT_EQ(sdk.BannerPosition(kBanner), MediationBannerPosition::TopRight);
    // The adapter goes before its SDK.
    Engine::Destroy(node);
    host_.Frame();
  }
  Platform::Ads::MediationSdk::SetCurrent(&sdk_);
}

// Back-off.

enum class Kind { Banner, Interstitial, Rewarded };

// One run of the back-off test: the ad kind, the outcomes of its loads in order, and the waits
// expected between a failure and the load after it.
struct BackOffCase {
  const char* name;
  Kind kind;
  // The unit's load outcomes from start-up on; "use" after a fill: the ad is used (or, for the
  // banner, refreshed) so that the next load starts.
  std::vector<LoadOutcome> loads;
  // In seconds, one for each failure that is checked.
  std::vector<double> delays;
};

class MediationAdManagerBackOffTest : public MediationAdManagerTest,
                                      public ::testing::WithParamInterface<BackOffCase> {
 protected:
  // The unit id that goes with a kind, for the queues and counters of the SDK.
  const std::string& Unit(Kind kind) {
    return kind == Kind::Banner ? kBanner : kind == Kind::Interstitial ? kInterstitial : kRewarded;
  }
};

TEST_P(MediationAdManagerBackOffTest, AFailedLoadIsRetriedAfterTwoToTheFailuresCappedAtThirtyTwoSeconds) {
  const BackOffCase& c = GetParam();
  const std::string& unit = Unit(c.kind);
  // Queued before Init, so the first outcome goes to the load that start-up begins. After the list
  // is used up the loads fill.
  sdk_.QueueLoadOutcomes(unit, c.loads);
  // When each failure reached the adapter and when each load was asked of the SDK.
  std::vector<double> failures;
  std::vector<double> loads;
  std::vector<Engine::Subscription> subscriptions;
  // Takes failures without looking at the unit id; that is enough because just the unit under test
  // has failures queued.
  auto failed = [&](const std::string&, const Platform::Ads::MediationErrorInfo&) { failures.push_back(host_->RealTime()); };
  subscriptions.push_back(sdk_.Banner().OnAdLoadFailedEvent.Subscribe(failed));
  subscriptions.push_back(sdk_.Interstitial().OnAdLoadFailedEvent.Subscribe(failed));
  subscriptions.push_back(sdk_.Rewarded().OnAdLoadFailedEvent.Subscribe(failed));
  auto filled = [&](const std::string& id, const Platform::Ads::MediationAdInfo&) {
    // The other two units fill at start-up as well and must not be used here.
    if (id != unit) return;
    // A fill: use the ad so that another load follows.
    if (c.kind == Kind::Banner) sdk_.LoadBanner(unit);
    if (c.kind == Kind::Interstitial) adapter_->ShowInterstitial({});
    if (c.kind == Kind::Rewarded) adapter_->ShowRewardedAd({});
  };
  subscriptions.push_back(sdk_.Banner().OnAdLoadedEvent.Subscribe(filled));
  subscriptions.push_back(sdk_.Interstitial().OnAdLoadedEvent.Subscribe(filled));
  subscriptions.push_back(sdk_.Rewarded().OnAdLoadedEvent.Subscribe(filled));
  // Scaled time stands still: the waits run on unscaled time.
  host_->SetTimeScale(0);
  Init();
  // How many loads have already been given a time.
  int seen = 0;
  // An upper limit in seconds. The waits of the capped cases add up to 2 + 4 + 8 + 16 + 32 + 32 =
  // 94, and the loads add less than one.
  const double end = 140;
  // Runs on after the last expected failure, because its wait can be measured only when a later
  // load has begun.
  while (host_->RealTime() < end && static_cast<int>(failures.size()) <= static_cast<int>(c.delays.size())) {
    host_.Frame();
    // The SDK keeps a count but no times, so a new load gets the time of the frame in which it is
    // first seen. This makes the times exact to about a frame.
    for (; seen < sdk_.LoadCount(unit); ++seen) loads.push_back(host_->RealTime());
  }
  // Every wait between a failure and the next load, for the failures a later load followed.
  std::vector<double> delays;
  for (const double failure : failures) {
    // The first load at or after the failure is its retry. A failure near the end without one
    // gives no wait.
    const auto next = std::find_if(loads.begin(), loads.end(), [&](double at) { return at >= failure; });
    if (next != loads.end()) delays.push_back(*next - failure);
  }
  // Stops here if there are too few waits, because the loop below would read past the end.
  ASSERT_GE(delays.size(), c.delays.size());
  for (std::size_t i = 0; i < c.delays.size(); ++i) {
    SCOPED_TRACE(i);
    // The tolerance covers the frame steps and is far smaller than the gap between two
    // neighbouring waits.
    EXPECT_NEAR(delays[i], c.delays[i], 0.05);
  }
}

// Failures one to five give 2, 4, 8, 16 and 32 s; the sixth would give 64 and shows the cap.
const std::vector<LoadOutcome> kSixFailures(6, LoadOutcome::NoFill);
// Two failures wait 2 and 4 s. The fill then clears the count, so the failure after it waits 2 s
// again and not 8.
const std::vector<LoadOutcome> kSuccessBetween = {LoadOutcome::NoFill, LoadOutcome::NoFill, LoadOutcome::Fill,
                                                  LoadOutcome::NoFill};

// Runs both lists for all three kinds, as each kind keeps its own count of failures.
INSTANTIATE_TEST_SUITE_P(
    Kinds, MediationAdManagerBackOffTest,
    ::testing::Values(BackOffCase{"BannerCapped", Kind::Banner, kSixFailures, {2, 4, 8, 16, 32, 32}},
                      BackOffCase{"InterstitialCapped", Kind::Interstitial, kSixFailures, {2, 4, 8, 16, 32, 32}},
                      BackOffCase{"RewardedCapped", Kind::Rewarded, kSixFailures, {2, 4, 8, 16, 32, 32}},
                      BackOffCase{"BannerResetBySuccess", Kind::Banner, kSuccessBetween, {2, 4, 2}},
                      BackOffCase{"InterstitialResetBySuccess", Kind::Interstitial, kSuccessBetween, {2, 4, 2}},
                      BackOffCase{"RewardedResetBySuccess", Kind::Rewarded, kSuccessBetween, {2, 4, 2}}),
    [](const ::testing::TestParamInfo<BackOffCase>& param) { return param.param.name; });

TEST_F(MediationAdManagerTest, DestroyBannerResetsTheBannersBackOffAndDropsItsWait) {
  // Three failures for the three loads before the last check; the fourth load fills, which is why
  // the banner can be shown at the end.
  sdk_.QueueLoadOutcomes(kBanner, {LoadOutcome::NoFill, LoadOutcome::NoFill, LoadOutcome::NoFill});
  Start();
  host_.Advance(2.2);  // the first retry (2 s) has failed too: the next wait is 4 s
  ASSERT_EQ(sdk_.LoadCount(kBanner), 2);
  // Comes while the 4 s wait is running, so it has both a count to clear and a wait to drop.
  adapter_->DestroyBanner();
  EXPECT_FALSE(sdk_.BannerExists(kBanner));
  EXPECT_FALSE(adapter_->TryShowBanner()) << "sets the banner up anew";
  EXPECT_TRUE(sdk_.BannerExists(kBanner));
  ASSERT_EQ(sdk_.LoadCount(kBanner), 3);
  host_.Advance(0.15);  // that load failed: a wait of 2 s, not 8 s
  host_.Advance(1.8);
  // The third load failed 0.1 s after it began, so its retry is due at 2.1 s; now it is 1.95 s,
  // and 0.2 s later it has begun.
  EXPECT_EQ(sdk_.LoadCount(kBanner), 3);
  host_.Advance(0.2);
  EXPECT_EQ(sdk_.LoadCount(kBanner), 4);
  // Long enough for the dropped 4 s wait to have ended, so a load it still caused would be
  // counted.
  host_.Advance(6);
  EXPECT_EQ(sdk_.LoadCount(kBanner), 4) << "the destroyed banner's wait loaded again";
  EXPECT_TRUE(adapter_->TryShowBanner());
}

// Banner.

TEST_F(MediationAdManagerTest, TryShowBannerShowsOnlyALoadedBannerOfAStartedSdk) {
  TestSupport::CaptureLog log;
  // The first load has to fail, or the banner would be ready straight after start-up and the "Not
  // loaded!" case could not be reached.
  sdk_.QueueLoadOutcomes(kBanner, {LoadOutcome::NoFill});
  int shown = 0;
  Engine::Subscription subscription = adapter_->BannerAdShown.Subscribe([&] { ++shown; });
  EXPECT_FALSE(adapter_->TryShowBanner());
  EXPECT_TRUE(log.Contains("MediationAdManager --> TryShowBanner() --> NotInitialized!"));
  Init();
  EXPECT_FALSE(adapter_->TryShowBanner());
  EXPECT_TRUE(log.Contains("MediationAdManager --> TryShowBanner() --> Initializing!"));
  host_.Advance(0.35);
  EXPECT_FALSE(adapter_->TryShowBanner());
  EXPECT_TRUE(log.Contains("MediationAdManager --> TryShowBanner() --> Not loaded!"));
  // The three refused attempts leave the flag false.
  EXPECT_FALSE(adapter_->IsBannerAdVisible);
  // The retry begins about 2 s after the failure and fills 0.1 s later.
  host_.Advance(2.2);
  EXPECT_TRUE(adapter_->TryShowBanner());
  EXPECT_TRUE(adapter_->IsBannerAdVisible);
  EXPECT_TRUE(sdk_.BannerShowing(kBanner));
  // The refused attempts raised no event, so the single successful one makes the count 1.
  EXPECT_EQ(shown, 1);
  adapter_->HideBanner();
  EXPECT_FALSE(adapter_->IsBannerAdVisible);
  EXPECT_FALSE(sdk_.BannerShowing(kBanner));
}

TEST_F(MediationAdManagerTest, WithBannersSwitchedOffEveryTryShowBannerFailsWithTheSwitchLine) {
  TestSupport::CaptureLog log;
  Start(false, true);
  EXPECT_FALSE(sdk_.BannerExists(kBanner));
  // Each attempt tries to set the banner up again and meets the switch again. The log is cleared
  // every time, so the line has to come anew.
  for (int i = 0; i < 3; ++i) {
    log.Clear();
    EXPECT_FALSE(adapter_->TryShowBanner());
    EXPECT_TRUE(log.Contains("MediationAdManager --> InitializeBannerAds() --> InitializeBannerView is : False"));
    host_.Advance(0.5);
  }
  EXPECT_FALSE(sdk_.BannerExists(kBanner));
}

TEST_F(MediationAdManagerTest, WithInterstitialsSwitchedOffShowInterstitialFailsWithTheSwitchLine) {
  TestSupport::CaptureLog log;
  Start(true, false);
  std::vector<bool> results;
  adapter_->ShowInterstitial([&](bool shown) { results.push_back(shown); });
  // The callback has run before ShowInterstitial returns, so no time is advanced here.
  EXPECT_EQ(results, std::vector<bool>{false});
  EXPECT_TRUE(log.Contains("MediationAdManager --> InitializeInterstitialAds() --> InitializeInterstitialAd is : False"));
  // The switch stops the set-up before anything is asked of the SDK.
  EXPECT_EQ(sdk_.LoadCount(kInterstitial), 0);
  EXPECT_FALSE(adapter_->IsInterstitialReady());
}

TEST_F(MediationAdManagerTest, BannerEventsReachTheAdaptersEventsUntilTheBannerIsDestroyed) {
  int loaded = 0;
  int clicked = 0;
  int destroyed = 0;
  int initialized = 0;
  std::vector<Engine::Subscription> subscriptions;
  subscriptions.push_back(adapter_->BannerAdLoaded.Subscribe([&] { ++loaded; }));
  subscriptions.push_back(adapter_->BannerAdClicked.Subscribe([&] { ++clicked; }));
  subscriptions.push_back(adapter_->BannerAdDestroyed.Subscribe([&] { ++destroyed; }));
  subscriptions.push_back(adapter_->BannerAdInitialized.Subscribe([&] { ++initialized; }));
  // Comes after the subscriptions, because the banner is set up and loaded during start-up.
  Start();
  ASSERT_TRUE(adapter_->TryShowBanner());
  sdk_.ClickBanner(kBanner);
  // The click is delivered on a later frame, not inside ClickBanner.
  host_.Frame();
  EXPECT_EQ(loaded, 1);
  EXPECT_EQ(clicked, 1);
  EXPECT_EQ(initialized, 1);
  adapter_->DestroyBanner();
  // Unlike the click, this event is raised within the call, so no frame is needed.
  EXPECT_EQ(destroyed, 1);
  EXPECT_FALSE(adapter_->IsBannerAdVisible);
  // A banner of the same unit made by someone else no longer reaches the adapter.
  sdk_.CreateBanner(kBanner, MediationBannerPosition::BottomCenter);
  sdk_.LoadBanner(kBanner);
  host_.Advance(0.2);
  // The load of the new banner was answered, but the adapter had let go of the SDK's banner events
  // when it destroyed its own.
  EXPECT_EQ(loaded, 1);
}

// Interstitial.

TEST_F(MediationAdManagerTest, AnInterstitialShowDuringARetryWaitReportsFalseAndStartsNoSecondLoad) {
  // The load fails at 0.2 s, so its retry is due at about 2.2 s. The show comes at 0.35 s, in the
  // middle of that wait.
  sdk_.QueueLoadOutcomes(kInterstitial, {LoadOutcome::NoFill});
  Start();
  ASSERT_EQ(sdk_.LoadCount(kInterstitial), 1);
  std::vector<bool> results;
  adapter_->ShowInterstitial([&](bool shown) { results.push_back(shown); });
  EXPECT_EQ(results, std::vector<bool>{false});
  host_.Advance(1);
  EXPECT_EQ(sdk_.LoadCount(kInterstitial), 1);
  // No ad opened, so the sound was left alone.
  EXPECT_TRUE(mutes_.empty());
  host_.Advance(1);
  // The retry came at its own time, neither brought forward nor doubled by the show.
  EXPECT_EQ(sdk_.LoadCount(kInterstitial), 2);
}

TEST_F(MediationAdManagerTest, InterstitialOutcomesReachTheCallbackOnceAndTheGameIsMutedWhileOneShows) {
  // A failed display reports false, but it goes through the same mute and unmute as a completed
  // show.
  const struct {
    ShowOutcome outcome;
    bool shown;
  } cases[] = {{ShowOutcome::Completed, true}, {ShowOutcome::DisplayFailed, false}};
  Start();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shown);
    mutes_.clear();
    ASSERT_TRUE(adapter_->IsInterstitialReady());
    sdk_.QueueShowOutcomes(kInterstitial, {c.outcome});
    const int loads = sdk_.LoadCount(kInterstitial);
    std::vector<bool> results;
    adapter_->ShowInterstitial([&](bool shown) { results.push_back(shown); });
    // The sound goes off within the call, before the SDK reports anything.
    EXPECT_EQ(mutes_, std::vector<bool>{true});
    EXPECT_TRUE(results.empty()) << "the result comes from the SDK";
    // A show takes 1 s; the rest lets its closing event arrive without ending the load that
    // follows it by much.
    host_.Advance(1.2);
    EXPECT_EQ(results, std::vector<bool>{c.shown});
    EXPECT_EQ(mutes_, (std::vector<bool>{true, false}));
    EXPECT_EQ(sdk_.LoadCount(kInterstitial), loads + 1) << "the next one loads";
    // Gives the next interstitial time to fill, which the ready check at the top of the loop
    // depends on.
    host_.Advance(0.2);
  }
  // An empty callback is allowed.
  adapter_->ShowInterstitial({});
  host_.Advance(1.2);
  // The two cases of the table and the one with the empty callback.
  EXPECT_EQ(sdk_.ShowCount(kInterstitial), 3);
}

TEST_F(MediationAdManagerTest, ShowInterstitialBeforeStartUpFailsWithItsLine) {
  TestSupport::CaptureLog log;
  std::vector<bool> results;
  adapter_->ShowInterstitial([&](bool shown) { results.push_back(shown); });
  EXPECT_EQ(results, std::vector<bool>{false});
  EXPECT_TRUE(log.Contains("ShowInterstitial() --> Not initialized!"));
  EXPECT_FALSE(adapter_->IsInterstitialReady());
}

// Revenue.

TEST_F(MediationAdManagerTest, EveryPaidImpressionIsForwardedOnceWithTheSdksRecord) {
  std::vector<Platform::Ads::MediationAdInfo> paid;
  Engine::Subscription subscription = adapter_->AdRevenuePaid.Subscribe(
      [&](const std::string& unit, const Platform::Ads::MediationAdInfo& info) {
        // The unit passed beside the record has to agree with the one inside it.
        EXPECT_EQ(unit, info.adUnitId);
        paid.push_back(info);
      });
  Start();
  // One way to show an ad for each kind, with the unit and the format name that the SDK's record
  // must carry.
  const struct {
    std::function<void()> show;
    std::string unit;
    std::string format;
  } cases[] = {
      {[this] { adapter_->ShowInterstitial({}); }, kInterstitial, "INTER"},
      {[this] { adapter_->ShowRewardedAd({}); }, kRewarded, "REWARDED"},
      {[this] { ASSERT_TRUE(adapter_->TryShowBanner()); }, kBanner, "BANNER"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.unit);
    // The ads run one after another on the same adapter, so the records of the previous kind are
    // dropped first.
    paid.clear();
    c.show();
    host_.Advance(1.2);
    ASSERT_EQ(paid.size(), 1u) << "one impression, one revenue event";
    EXPECT_EQ(paid[0].adUnitId, c.unit);
    EXPECT_EQ(paid[0].adFormat, c.format);
    EXPECT_EQ(paid[0].networkName, SimulatedMediationSdk::kNetworkName);
    EXPECT_GT(paid[0].revenue, 0);
  }
}

// Rewarded.

enum class Situation {
  // The show is asked for before Init.
  NotStarted,
  // The id is empty at start-up and still empty at the show.
  EmptyUnitId,
  // The id is empty at start-up and filled in before the show, so the adapter has an id but never
  // set the unit up.
  NotSetUp,
  // An earlier ad is on screen, so the next one has not been loaded yet.
  NotReady,
  Rewarded,
  ClosedWithoutReward,
  // The reward event arrives after the ad was closed; by then the result has been given.
  RewardAfterHidden,
  DisplayFailed,
  // Another load of the same unit fails while the result of the current ad is still open.
  LoadFailedWhilePending,
};

// One row of the outcome table: how to get into the situation and what the caller and the mute
// setter must see.
struct RewardedCase {
  const char* name;
  Situation situation;
  Result result;
  // True when the callback has run before ShowRewardedAd returns, false when it waits for the SDK.
  bool atOnce;
  // The setter's calls from the show on. A failed display has none, so for a rewarded ad the sound
  // goes off when the ad appears, not when it is asked for.
  std::vector<bool> mutes;
  // Null where no log line is checked.
  const char* line;
};

class MediationAdManagerRewardedTest : public MediationAdManagerTest,
                                       public ::testing::WithParamInterface<RewardedCase> {};

TEST_P(MediationAdManagerRewardedTest, ShowRewardedAdReportsItsOutcomeOnce) {
  const RewardedCase& c = GetParam();
  TestSupport::CaptureLog log;
  switch (c.situation) {
    case Situation::NotStarted:
      break;
    case Situation::EmptyUnitId:
      // Cleared before Start, because the unit is set up during start-up.
      settings_._mediationAndroidRewardedAdUnitId.clear();
      Start();
      break;
    case Situation::NotSetUp:
      settings_._mediationAndroidRewardedAdUnitId.clear();
      Start();
      // The id is read anew at the show, so the adapter gets past the empty check and meets a unit
      // without set-up.
      settings_._mediationAndroidRewardedAdUnitId = kRewarded;
      break;
    case Situation::NotReady:
      sdk_.QueueLoadOutcomes(kRewarded, {LoadOutcome::NoFill});
      sdk_.SetDefaultLoadOutcome(LoadOutcome::Fill);
      Start();
      // The retry has loaded and the ad shows: the unit is used up, not ready, and not loading.
      host_.Advance(2.2);
      // This ad is there to use up the loaded one; it has no callback, so it adds nothing to the
      // results.
      adapter_->ShowRewardedAd({});
      host_.Frame();
      // Drops the true from the first ad opening. Its closing still comes, which is why the
      // expected list is {false}.
      mutes_.clear();
      break;
    case Situation::Rewarded:
      Start();
      break;
    case Situation::ClosedWithoutReward:
      sdk_.QueueShowOutcomes(kRewarded, {ShowOutcome::ClosedEarly});
      Start();
      break;
    case Situation::RewardAfterHidden:
      sdk_.QueueShowOutcomes(kRewarded, {ShowOutcome::RewardAfterHidden});
      Start();
      break;
    case Situation::DisplayFailed:
      sdk_.QueueShowOutcomes(kRewarded, {ShowOutcome::DisplayFailed});
      Start();
      break;
    case Situation::LoadFailedWhilePending:
      Start();
      break;
  }
  // Taken after the preparation, so the comparison below sees just the loads that this show
  // causes.
  const int loadsBefore = sdk_.LoadCount(kRewarded);
  std::vector<Result> results;
  adapter_->ShowRewardedAd([&](Result result) { results.push_back(result); });
  // Checked before the clock moves, which separates a refusal within the call from an outcome of
  // the SDK.
  if (c.atOnce) {
    EXPECT_EQ(results, std::vector<Result>{c.result});
  } else {
    EXPECT_TRUE(results.empty()) << "the result comes from the SDK";
  }
  if (c.situation == Situation::LoadFailedWhilePending) {
    // The bidding source loads the unit while the ad shows, and that load fails.
    host_.Frame();
    // Queued after the ad has opened, so this outcome belongs to the extra load and not to the one
    // from start-up.
    sdk_.QueueLoadOutcomes(kRewarded, {LoadOutcome::NoFill});
    sdk_.LoadRewardedAd(kRewarded);
  }
  // Covers the 1 s show and the events after it, so a second call of the callback would be in the
  // list.
  host_.Advance(1.5);
  // Still exactly one entry. With the failed extra load, FailedToLoad comes first and the later
  // closing of the ad adds nothing.
  EXPECT_EQ(results, std::vector<Result>{c.result});
  EXPECT_EQ(mutes_, c.mutes);
  if (c.line != nullptr) {
    EXPECT_TRUE(log.Contains(c.line)) << c.line;
  }
  // These two refusals also repair the situation: they begin a load, so a later show can succeed.
  if (c.situation == Situation::NotReady || c.situation == Situation::NotSetUp) {
    EXPECT_GT(sdk_.LoadCount(kRewarded), loadsBefore) << "a load starts";
  }
  if (c.situation == Situation::NotStarted) {
    EXPECT_EQ(sdk_.LoadCount(kRewarded), 0);
  }
}

// A reward after closing counts as Cancelled, the same result as closing without one, and leaves a
// log line.
INSTANTIATE_TEST_SUITE_P(
    Situations, MediationAdManagerRewardedTest,
    ::testing::Values(
        RewardedCase{"NotStarted", Situation::NotStarted, Result::NotInitialized, true, {},
                     "ShowRewardedAd() --> NotInitialized!"},
        RewardedCase{"EmptyUnitId", Situation::EmptyUnitId, Result::NotInitialized, true, {},
                     "MediationAdManager --> ShowRewardedAd() --> mediationRewardedAdUnitId is : "},
        RewardedCase{"NotSetUp", Situation::NotSetUp, Result::NotInitialized, true, {}, nullptr},
        RewardedCase{"NotReady", Situation::NotReady, Result::NotLoaded, true, {false}, nullptr},
        RewardedCase{"Rewarded", Situation::Rewarded, Result::Rewarded, false, {true, false}, nullptr},
        RewardedCase{"ClosedWithoutReward", Situation::ClosedWithoutReward, Result::Cancelled, false, {true, false},
                     nullptr},
        RewardedCase{"RewardAfterHidden", Situation::RewardAfterHidden, Result::Cancelled, false, {true, false},
                     "MediationAdManager --> OnRewardedAdReceivedRewardEvent() --> the reward came after the ad was "
                     "hidden; it is not granted"},
        RewardedCase{"DisplayFailed", Situation::DisplayFailed, Result::FailedToDisplay, false, {}, nullptr},
        RewardedCase{"LoadFailedWhilePending", Situation::LoadFailedWhilePending, Result::FailedToLoad, false,
                     {true, false}, nullptr}),
    [](const ::testing::TestParamInfo<RewardedCase>& param) { return param.param.name; });

TEST_F(MediationAdManagerTest, AnEmptyRewardedCallbackIsNeverCalledAndBreaksNothing) {
  Start();
  adapter_->ShowRewardedAd({});
  host_.Advance(1.5);
  // The sound is handled without regard to the missing callback.
  EXPECT_EQ(mutes_, (std::vector<bool>{true, false}));
  EXPECT_TRUE(adapter_->IsRewardedReady()) << "the next one loaded";
}

// Settings.

TEST_F(MediationAdManagerTest, UnitIdsAreReadAnewAndMissingSettingsCountAsEmpty) {
  TestSupport::CaptureLog log;
  EXPECT_EQ(adapter_->BannerAdUnitId(), kBanner);
  // Changed after the adapter was made; the getter follows it, so no id is kept from construction.
  settings_._mediationAndroidBannerAdUnitId = "m/other";
  EXPECT_EQ(adapter_->BannerAdUnitId(), "m/other");
  // From here on the adapter has no settings at all; ids and key then read as empty instead of
  // failing.
  AdManager::ADManagerSettings = nullptr;
  EXPECT_EQ(adapter_->RewardedAdUnitId(), "");
  EXPECT_TRUE(log.Contains("MediationAdManager --> RewardedAdUnitId() --> no ad settings are installed"));
  Init();
  host_.Advance(0.35);
  // Start-up completes even with an empty key in the simulated SDK; what is left out is the set-up
  // of the units.
  EXPECT_EQ(adapter_->InitializationState(), InitState::Initialized);
  EXPECT_TRUE(sdk_.SdkKey().empty());
  EXPECT_TRUE(log.Contains("MediationAdManager --> InitializeBannerAds() --> mediationBannerAdUnitId is : "));
  EXPECT_FALSE(sdk_.BannerExists("m/other"));
  for (const auto& line : log.Lines()) EXPECT_EQ(line.message.find(kKey), std::string::npos) << line.message;
}

TEST_F(MediationAdManagerTest, NoUnitIdOrKeyIsEverLogged) {
  TestSupport::CaptureLog log;
  // The failed first load brings the failure and retry messages into the log as well.
  sdk_.QueueLoadOutcomes(kBanner, {LoadOutcome::NoFill});
  // These two calls come before start-up on purpose, to collect the lines of the refusals.
  adapter_->TryShowBanner();
  adapter_->ShowRewardedAd({});
  Start();
  adapter_->TryShowBanner();
  adapter_->ShowInterstitial({});
  // Long enough for the interstitial to close and for the banner's retry to load.
  host_.Advance(3);
  for (const auto& line : log.Lines()) {
    // Looks for the ids and the key as parts of each line, so one inside a longer message is found
    // too.
    for (const std::string& secret : {kKey, kBanner, kInterstitial, kRewarded}) {
      EXPECT_EQ(line.message.find(secret), std::string::npos) << line.message;
    }
  }
}

TEST_F(MediationAdManagerTest, WithoutAnSdkInitLogsAndAnotherInitMayStartLater) {
  TestSupport::CaptureLog log;
  Platform::Ads::MediationSdk::SetCurrent(nullptr);
  Init();
  // The state has to stay NotInitialized; as Initializing it would make the later Init count as a
  // second one and do nothing.
  EXPECT_EQ(adapter_->InitializationState(), InitState::NotInitialized);
  EXPECT_TRUE(log.Contains("MediationAdManager --> Init() --> no mediation SDK is installed", Engine::LogLevel::Error));
  Platform::Ads::MediationSdk::SetCurrent(&sdk_);
  Start();
}

TEST_F(MediationAdManagerTest, TheMediationDebuggerOpensOnlyOnceStarted) {
  adapter_->ShowMediationDebugger();
  // Before start-up the request is dropped, not kept: after Start the count is 1 from the second
  // call alone.
  EXPECT_EQ(sdk_.MediationDebuggerOpenCount(), 0);
  Start();
  adapter_->ShowMediationDebugger();
  EXPECT_EQ(sdk_.MediationDebuggerOpenCount(), 1);
}

}  // namespace
