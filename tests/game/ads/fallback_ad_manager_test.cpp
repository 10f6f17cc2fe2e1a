/*
 * Exercises the fallback ad adapter for banner, interstitial and rewarded ads against a simulated
 * SDK whose loads and shows can be scripted per unit. The fixture installs the dispatcher,
 * settings and SDK, and adds the adapter without initialising it, so a test can change settings or
 * scripts before calling Start. Run then advances the host and waits for the SDK's worker, and the
 * next frame's dispatcher drain brings the callbacks to the main thread. Retry waits are measured
 * from the times at which the SDK was asked to load, and the outcome of a show from the callbacks
 * the adapter makes.
 */
#include "game/ads/fallback_ad_manager.h"

#include "engine/host.h"
#include "engine/node.h"
#include "game/util/thread_dispatcher.h"
#include "platform/ads/fallback_test_units.h"
#include "platform/ads/simulated_fallback_sdk.h"
#include "tests/support/capture_log.h"
#include "tests/support/test_host.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

using FenraStudio::FenraLibs::AdsManager::Core::AdManager;
using FenraStudio::FenraLibs::AdsManager::Core::AdManagerSettings;
using FenraStudio::FenraLibs::AdsManager::Core::FallbackAdManager;
using FenraStudio::FenraLibs::Utilities::ThreadDispatcher;
using Platform::Ads::FallbackAdPosition;
using Platform::Ads::FallbackSdk;
using Platform::Ads::SimulatedFallbackSdk;
using Result = AdManager::RewardedAdResult;
using Outcome = SimulatedFallbackSdk::ShowOutcome;
using Load = SimulatedFallbackSdk::LoadOutcome;

constexpr const char* kBanner = "f-banner";
constexpr const char* kInterstitial = "f-inter";
constexpr double kLoadDelay = 0.1;
constexpr double kShow = 1.0;

// `fills` sets the result of loads that have no script; false gives an SDK where each such load
// fails.
SimulatedFallbackSdk::Options Quick(bool fills = true) {
  SimulatedFallbackSdk::Options options;
  options.initializeDelayMs = 0;
  options.loadDelayMs = static_cast<int>(kLoadDelay * 1000);
  options.showMs = static_cast<int>(kShow * 1000);
  options.load.fills = fills;
  return options;
}

class FallbackAdManagerTest : public ::testing::Test {
 protected:
  FallbackAdManagerTest() {
    ThreadDispatcher::Init();
    settings._fallbackAndroidBannerAdUnitId = kBanner;
    settings._fallbackAndroidInterstitialAdUnitId = kInterstitial;
    settings._fallbackAndroidRewardedAdUnitIds = {"r-a", "r-b"};
    // The adapter reads its settings through this static pointer, so changes a test makes to
    // `settings` before Start reach it without further wiring.
    AdManager::ADManagerSettings = &settings;
    UseSdk(Quick());
    adapter = host->CreateNode("AdManager")->AddComponent<FallbackAdManager>();
  }
  // Both globals point into this fixture and are cleared before its members go away.
  ~FallbackAdManagerTest() override {
    FallbackSdk::SetCurrent(nullptr);
    AdManager::ADManagerSettings = nullptr;
  }

  // Replaces the SDK that the constructor installed. It is meant to be called before Start, so
  // that the adapter's initialisation and first loads go to the new one.
  void UseSdk(SimulatedFallbackSdk::Options options) {
    sdk = std::make_unique<SimulatedFallbackSdk>(options);
    FallbackSdk::SetCurrent(sdk.get());
  }
  // Frames of the given length; after each, whatever the SDK's worker was handed has been raised,
  // so the next frame's drain of the dispatcher sees it.
  void Run(double seconds, double frame = TestSupport::TestHost::kFrame) {
    const double end = host->RealTime() + seconds - 1e-9;
    while (host->RealTime() < end) {
      host.Frame(frame);
      sdk->WaitForWorker();
    }
  }
  void Start(bool banner = true, bool interstitial = true) {
    adapter->Init(FallbackAdPosition::Bottom, banner, interstitial);
    // Initialisation has no delay and a load takes 0.1 s, so 0.3 s is enough for the first ads to
    // arrive or fail.
    Run(0.3);
  }
  // Seconds between successive load requests for a unit. Requests at 0, 2.1 and 6.2 give 2.1 and
  // 4.1; no request or a single one gives an empty list.
  std::vector<double> Gaps(const std::string& unit) const {
    const std::vector<double> times = sdk->LoadTimes(unit);
    std::vector<double> gaps;
    for (std::size_t i = 1; i < times.size(); ++i) gaps.push_back(times[i] - times[i - 1]);
    return gaps;
  }

  TestSupport::TestHost host;
  TestSupport::CaptureLog log;
  AdManagerSettings settings;
  // Declared after the host and the log, so the SDK is destroyed before them.
  std::unique_ptr<SimulatedFallbackSdk> sdk;
  FallbackAdManager* adapter = nullptr;
};

// ---------------------------------------------------------------------------------------------
// Rewarded unit ids

struct IdsCase {
  const char* name;
  bool testMode;
  std::vector<std::string> configured;
  std::vector<std::string> expected;  // empty: none
  // Fragments to look for in error lines. The list length is also the exact number of errors
  // expected, so a repeated entry stands for a repeated error.
  std::vector<std::string> errors;
};

class FallbackAdManagerIdsTest : public FallbackAdManagerTest, public ::testing::WithParamInterface<IdsCase> {};

TEST_P(FallbackAdManagerIdsTest, RewardedUnitIdsAreDistinctNonEmptyInFirstSeenOrderWithOneErrorPerSkippedEntry) {
  const IdsCase& c = GetParam();
  settings._isFallbackTestModeActive = c.testMode;
  settings._fallbackAndroidRewardedAdUnitIds = c.configured;
  Start();
  // The getter returns a null pointer, not an empty list, when no usable id remains.
  const std::vector<std::string>* ids = adapter->RewardedAdUnitIds();
  if (c.expected.empty()) {
    EXPECT_EQ(ids, nullptr);
  } else {
    ASSERT_NE(ids, nullptr);
    EXPECT_EQ(*ids, c.expected);
  }
  const auto& elements = adapter->RewardedAdElements();
  ASSERT_EQ(elements.size(), c.expected.size());
  for (std::size_t i = 0; i < elements.size(); ++i) {
    EXPECT_EQ(elements[i]->RewardedAdUnitId(), c.expected[i]);
    EXPECT_EQ(sdk->LoadTimes(c.expected[i]).size(), 1u) << "each element requests its first ad";
  }
  // An exact count also catches errors the row does not list. With nothing configured there are
  // two identical ones, since an empty configuration is read again on each call: once during
  // start-up and once by the call above.
  EXPECT_EQ(log.CountErrors(), static_cast<int>(c.errors.size()));
  for (const std::string& error : c.errors) EXPECT_TRUE(log.Contains(error, Engine::LogLevel::Error)) << error;
  EXPECT_EQ(log.Contains("Rewarded IDs Size : " + std::to_string(c.expected.size())), !c.expected.empty());
}

// In the first row "a", "", "b", "a" becomes "a", "b": index 1 is reported as empty and index 3 as
// already used, with indexes counted in the configured list. In test mode the configured ids are
// ignored altogether.
INSTANTIATE_TEST_SUITE_P(
    Lists, FallbackAdManagerIdsTest,
    ::testing::Values(
        IdsCase{"EmptyAndRepeatedSkipped",
                false,
                {"a", "", "b", "a"},
                {"a", "b"},
                {"FallbackAdManager --> RewardedAdUnitIds() --> fallbackRewardedAdUnitIds[1] Element is EMPTY!!!",
                 "FallbackAdManager --> RewardedAdUnitIds() --> fallbackRewardedAdUnitIds[3] Element is used BEFORE!!!"}},
        IdsCase{"TestModeGivesTheTestUnitOnly", true, {"a", "b"}, {Platform::Ads::kFallbackTestRewardedUnitId}, {}},
        IdsCase{"OnlyEmptyEntries",
                false,
                {"", ""},
                {},
                {"fallbackRewardedAdUnitIds[0] Element is EMPTY!!!", "fallbackRewardedAdUnitIds[1] Element is EMPTY!!!",
                 "fallbackRewardedAdUnitIds is EMPTY or NULL"}},
        IdsCase{"NothingConfigured", false, {}, {}, {"fallbackRewardedAdUnitIds is EMPTY", "fallbackRewardedAdUnitIds is EMPTY"}}),
    [](const auto& row) { return std::string(row.param.name); });

// The getter is called without Start, so the ids do not depend on initialisation. Null from an
// empty configuration is not remembered, while the first list built is kept for good: changing "x"
// to "y" afterwards has no effect.
TEST_F(FallbackAdManagerTest, AnEmptyRewardedListIsReadAgainOnTheNextCallWhileAListWithOnlyEmptiesIsBuiltOnce) {
  settings._fallbackAndroidRewardedAdUnitIds = {};
  EXPECT_EQ(adapter->RewardedAdUnitIds(), nullptr);
  settings._fallbackAndroidRewardedAdUnitIds = {"x"};
  ASSERT_NE(adapter->RewardedAdUnitIds(), nullptr);
  EXPECT_EQ(*adapter->RewardedAdUnitIds(), std::vector<std::string>{"x"});
  settings._fallbackAndroidRewardedAdUnitIds = {"y"};
  EXPECT_EQ(*adapter->RewardedAdUnitIds(), std::vector<std::string>{"x"}) << "built once";
}

// ---------------------------------------------------------------------------------------------
// Back-off

struct BackOffCase {
  const char* name;
  std::string unit;
  std::vector<double> waits;
};

class FallbackAdManagerBackOffTest : public FallbackAdManagerTest, public ::testing::WithParamInterface<BackOffCase> {};

TEST_P(FallbackAdManagerBackOffTest, ConsecutiveFailuresWaitTwoToTheNCappedInUnscaledTime) {
  const BackOffCase& c = GetParam();
  UseSdk(Quick(false));
  settings._fallbackAndroidRewardedAdUnitIds = {"r-a"};
  // Scaled time stands still for the whole test, so a retry timer that used it would never fire.
  host->SetTimeScale(0);
  Start();
  double total = 0;
  // Each round needs its wait, the 0.1 s load and some slack for frame rounding. For the
  // interstitial that is 94 s of waits plus 6 times 0.4, or 96.4 s.
  for (double wait : c.waits) total += wait + kLoadDelay + 0.3;
  constexpr double kFrame = 0.05;
  Run(total, kFrame);
  const std::vector<double> gaps = Gaps(c.unit);
  ASSERT_GE(gaps.size(), c.waits.size());
  for (std::size_t i = 0; i < c.waits.size(); ++i) {
    // A load takes its delay; the failure reaches the adapter at the next drain, and a wait of
    // whole frames ends at or just after its time.
    EXPECT_GE(gaps[i], c.waits[i] + kLoadDelay - 1e-6) << "failure " << i + 1;
    // The five frames of slack amount to 0.25 s, so the first gap must lie between 2.1 and 2.35 s,
    // well away from the next step of 4.
    EXPECT_LE(gaps[i], c.waits[i] + kLoadDelay + 5 * kFrame) << "failure " << i + 1;
  }
}

// The waits double from 2 s and stop at 64 s for banner and rewarded ads but at 32 s for
// interstitials. The repeated last value in each row is what proves the cap.
INSTANTIATE_TEST_SUITE_P(Units, FallbackAdManagerBackOffTest,
                         ::testing::Values(BackOffCase{"Banner", kBanner, {2, 4, 8, 16, 32, 64, 64}},
                                           BackOffCase{"Interstitial", kInterstitial, {2, 4, 8, 16, 32, 32}},
                                           BackOffCase{"Rewarded", "r-a", {2, 4, 8, 16, 32, 64, 64}}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(FallbackAdManagerTest, ASuccessfulInterstitialLoadStartsTheBackOffAgainAtTwoSeconds) {
  // Two failures, a success, then another failure. Later loads have no script and succeed, so
  // exactly one retry follows the fourth load.
  sdk->ScriptLoads(kInterstitial, {{false, false}, {false, false}, {true, false}, {false, false}});
  Start(false, true);
  // The third request comes after waits of 2 and 4 s plus two load delays, near 6.2 s, and is
  // filled at about 6.3, inside the 7.3 s run so far.
  Run(2 + 4 + 1);
  ASSERT_TRUE(adapter->IsInterstitialReady());
  std::optional<bool> shown;
  adapter->ShowInterstitial([&shown](bool ok) { shown = ok; });
  // Closing the ad triggers the fourth load, the one scripted to fail; the 3 s run further down
  // then leaves room for a 2 s wait but not for one of 8 s.
  Run(kShow + 0.2);
  EXPECT_EQ(shown, true);
  Run(3);
  const std::vector<double> gaps = Gaps(kInterstitial);
  ASSERT_EQ(gaps.size(), 4u);
  EXPECT_NEAR(gaps[3], 2 + kLoadDelay, 0.1) << "not 8: the success reset the count";
}

TEST_F(FallbackAdManagerTest, ASuccessfulRewardedLoadStartsTheBackOffAgainAtTwoSeconds) {
  settings._fallbackAndroidRewardedAdUnitIds = {"r-a"};
  // Each rewarded element keeps its own failure count, so one unit is configured and scripted with
  // the same fail, fail, fill, fail pattern.
  sdk->ScriptLoads("r-a", {{false, false}, {false, false}, {true, false}, {false, false}});
  Start(false, false);
  Run(2 + 4 + 1);
  ASSERT_TRUE(adapter->IsRewardedReady());
  std::optional<Result> result;
  adapter->ShowRewardedAd([&result](Result r) { result = r; });
  Run(kShow + 1.2);
  EXPECT_EQ(result, Result::Rewarded);
  Run(3);
  const std::vector<double> gaps = Gaps("r-a");
  ASSERT_EQ(gaps.size(), 4u);
  EXPECT_NEAR(gaps[3], 2 + kLoadDelay, 0.1);
}

TEST_F(FallbackAdManagerTest, DestroyBannerViewStartsTheBannerBackOffAgainAtTwoSeconds) {
  // Five failures are scripted so that the load made after the view is destroyed fails too and
  // shows which wait follows.
  sdk->ScriptLoads(kBanner, {{false, false}, {false, false}, {false, false}, {false, false}, {false, false}});
  Start(true, false);
  while (sdk->LoadTimes(kBanner).size() < 4) Run(TestSupport::TestHost::kFrame);
  // The fourth load (after waits of 2, 4 and 8 s) is under way: throw the view away and ask anew.
  adapter->DestroyBannerView();
  // With the view gone this returns false, but it also requests a new banner, which is the fifth
  // load.
  EXPECT_FALSE(adapter->TryShowBannerView());
  Run(3);
  const std::vector<double> gaps = Gaps(kBanner);
  ASSERT_EQ(gaps.size(), 5u);
  // The fourth gap is left out on purpose: it runs from the abandoned load to the new request and
  // is set by this test, not by the back-off.
  EXPECT_NEAR(gaps[0], 2 + kLoadDelay, 0.1);
  EXPECT_NEAR(gaps[2], 8 + kLoadDelay, 0.1);
  EXPECT_NEAR(gaps[4], 2 + kLoadDelay, 0.1) << "not 16: DestroyBannerView reset the count";
}

// ---------------------------------------------------------------------------------------------
// Rewarded results

struct ShowCase {
  const char* name;
  Outcome outcome;
  Result expected;
  double afterShow;  // when the result comes, in seconds after the show
};

class FallbackAdManagerRewardedTest : public FallbackAdManagerTest, public ::testing::WithParamInterface<ShowCase> {};

TEST_P(FallbackAdManagerRewardedTest, AShownRewardedAdReportsOneResultAtItsTime) {
  const ShowCase& c = GetParam();
  // Only the first unit is scripted, because the adapter tries its elements in order and the first
  // one has an ad ready.
  sdk->ScriptShows("r-a", {c.outcome});
  Start();
  ASSERT_TRUE(adapter->IsRewardedReady());
  std::vector<Result> results;
  std::vector<double> times;
  const double shownAt = host->RealTime();
  adapter->ShowRewardedAd([&](Result r) {
    results.push_back(r);
    times.push_back(host->RealTime());
  });
  EXPECT_TRUE(results.empty()) << "the result comes later";
  // Four seconds is twice the latest expected result, so a second callback for the same show would
  // be caught by the comparison below.
  Run(4);
  ASSERT_EQ(results, std::vector<Result>{c.expected});
  EXPECT_GE(times[0] - shownAt, c.afterShow - 1e-6);
  EXPECT_LE(times[0] - shownAt, c.afterShow + 0.1);
  EXPECT_EQ(sdk->LoadTimes("r-a").size(), 2u) << "the element loads its next ad";
}

// The ad closes 1.0 s after the show. Without a reward the adapter holds back Cancelled for
// another second, giving 2.0; a reward arriving 500 ms after the close still falls in that window
// and gives Rewarded at 1.5. A failed show is reported straight away.
INSTANTIATE_TEST_SUITE_P(
    Outcomes, FallbackAdManagerRewardedTest,
    ::testing::Values(ShowCase{"RewardBeforeClosed", {true, true, std::nullopt}, Result::Rewarded, kShow},
                      ShowCase{"RewardHalfASecondAfterClosed", {true, true, 500}, Result::Rewarded, kShow + 0.5},
                      ShowCase{"ClosedWithoutReward", {true, false, std::nullopt}, Result::Cancelled, kShow + 1.0},
                      ShowCase{"FailedToShow", {false, true, std::nullopt}, Result::FailedToDisplay, 0.0}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(FallbackAdManagerTest, ARewardedShowBeforeStartUpOrWithoutElementsGivesNotLoadedAtOnce) {
  std::vector<Result> results;
  adapter->ShowRewardedAd([&results](Result r) { results.push_back(r); });
  // No frame has run since the call, so the callback must have been made from inside
  // ShowRewardedAd.
  EXPECT_EQ(results, std::vector<Result>{Result::NotLoaded}) << "not NotInitialized";
  EXPECT_TRUE(log.Contains("ShowRewardedAd() --> NotInitialized!"));

  // Takes effect although the adapter already exists, because the ids are read at start-up and not
  // when the component is added.
  settings._fallbackAndroidRewardedAdUnitIds = {};
  Start();
  ASSERT_TRUE(adapter->RewardedAdElements().empty());
  adapter->ShowRewardedAd([&results](Result r) { results.push_back(r); });
  EXPECT_EQ(results, (std::vector<Result>{Result::NotLoaded, Result::NotLoaded}));
  EXPECT_TRUE(log.Contains("ShowRewardedAd() _rewardedAdElements is NULL or EMPTY!"));
  EXPECT_FALSE(adapter->IsRewardedReady());
}

TEST_F(FallbackAdManagerTest, ARewardedShowWhileTheAdsStillLoadGivesNotLoadedAtOnceAndTheLoadsGoOn) {
  adapter->Init(FallbackAdPosition::Bottom, false, false);
  // Two frames are enough for initialisation to create the elements, while their loads are still
  // under way.
  Run(2 * TestSupport::TestHost::kFrame);
  ASSERT_EQ(adapter->RewardedAdElements().size(), 2u);
  std::vector<Result> results;
  adapter->ShowRewardedAd([&results](Result r) { results.push_back(r); });
  EXPECT_EQ(results, std::vector<Result>{Result::NotLoaded});
  Run(0.3);
  EXPECT_TRUE(adapter->IsRewardedReady());
  // The refused show must not have requested the unit again; a second request here would duplicate
  // the load in progress.
  EXPECT_EQ(sdk->LoadTimes("r-a").size(), 1u) << "a load under way is not started twice";
}

TEST_F(FallbackAdManagerTest, TheSecondElementShowsWhenTheFirstHasNoAdAndTheFirstLoadsAnew) {
  Start();
  sdk->ExpireAds("r-a");
  // If the first element did show, this script would make it fail, so a Rewarded result can only
  // have come from the second one.
  sdk->ScriptShows("r-a", {{false, true, std::nullopt}});
  std::vector<Result> results;
  adapter->ShowRewardedAd([&results](Result r) { results.push_back(r); });
  EXPECT_EQ(sdk->LoadTimes("r-a").size(), 2u) << "the first element's expired ad is replaced at once";
  Run(kShow + 0.2);
  EXPECT_EQ(results, std::vector<Result>{Result::Rewarded}) << "shown by the second element";
  Run(0.3);
  // The replacement requested during the show has arrived, so the first element is first choice
  // again.
  EXPECT_TRUE(adapter->RewardedAdElements()[0]->IsRewardedAdReady());
}

// Expired ads are noticed when a show is attempted, and the search does not stop at the first one:
// both units get a new request even though the caller is told NotLoaded.
TEST_F(FallbackAdManagerTest, ARewardedShowWithNoShowableAdGivesNotLoadedAndLoadsEachExpiredElement) {
  Start();
  sdk->ExpireAds("r-a");
  sdk->ExpireAds("r-b");
  ASSERT_FALSE(adapter->IsRewardedReady());
  std::vector<Result> results;
  adapter->ShowRewardedAd([&results](Result r) { results.push_back(r); });
  EXPECT_EQ(results, std::vector<Result>{Result::NotLoaded});
  EXPECT_EQ(sdk->LoadTimes("r-a").size(), 2u);
  EXPECT_EQ(sdk->LoadTimes("r-b").size(), 2u);
  Run(0.3);
  EXPECT_TRUE(adapter->IsRewardedReady());
}

// ---------------------------------------------------------------------------------------------
// A failing load call

struct ThrowCase {
  const char* name;
  std::string unit;
  const char* logged;
};

class FallbackAdManagerThrowTest : public FallbackAdManagerTest, public ::testing::WithParamInterface<ThrowCase> {};

TEST_P(FallbackAdManagerThrowTest, ALoadCallThatThrowsIsLoggedAndRetriedOnTheBackOff) {
  const ThrowCase& c = GetParam();
  settings._fallbackAndroidRewardedAdUnitIds = {"r-a"};
  // The second value makes the load call throw instead of reporting a failure through its
  // callback, so the adapter has to catch it to keep its retry going.
  sdk->ScriptLoads(c.unit, {{true, true}});
  Start(false, true);
  EXPECT_TRUE(log.Contains(c.logged, Engine::LogLevel::Error));
  Run(2.3);
  const std::vector<double> gaps = Gaps(c.unit);
  ASSERT_EQ(gaps.size(), 1u) << "tried again, once";
  // The gap is a plain 2 s with no load delay added, because the failure happens inside the call
  // and the wait starts at once.
  EXPECT_NEAR(gaps[0], 2, 0.1);
  if (c.unit == kInterstitial) {
    EXPECT_TRUE(adapter->IsInterstitialReady());
  } else {
    EXPECT_TRUE(adapter->IsRewardedReady());
  }
}

INSTANTIATE_TEST_SUITE_P(Kinds, FallbackAdManagerThrowTest,
                         ::testing::Values(ThrowCase{"Interstitial", kInterstitial,
                                                     "RequestInterstitialAd() --> The ad request was rejected."},
                                           ThrowCase{"Rewarded", "r-a", "RequestRewardedAd() --> The ad request was rejected."}),
                         [](const auto& row) { return std::string(row.param.name); });

// ---------------------------------------------------------------------------------------------
// Banner

TEST_F(FallbackAdManagerTest, ABannerThatLoadsWhileNotVisibleIsHiddenAtOnceAndShowsOnlyThroughTryShow) {
  int loaded = 0;
  int shown = 0;
  auto onLoaded = adapter->BannerViewLoaded.Subscribe([&loaded] { ++loaded; });
  auto onShown = adapter->BannerViewShown.Subscribe([&shown] { ++shown; });
  adapter->Init(FallbackAdPosition::TopRight, true, false);
  // Long enough for the view to be created and too short for its load to finish, which sets up the
  // "not loaded" refusal below.
  Run(2 * TestSupport::TestHost::kFrame);
  ASSERT_EQ(sdk->BannerViewsCreated(), 1);
  EXPECT_EQ(sdk->BannerPosition(), FallbackAdPosition::TopRight);
  EXPECT_FALSE(adapter->TryShowBannerView()) << "not loaded yet";
  EXPECT_TRUE(log.Contains("FallbackAdManager --> TryShowBannerView() --> Not loaded!"));
  Run(0.3);
  EXPECT_EQ(loaded, 1);
  EXPECT_FALSE(sdk->BannerShowing()) << "the SDK showed it on load; the adapter hid it";
  EXPECT_FALSE(adapter->IsBannerViewVisible);
  // Once loaded, showing is immediate: the SDK state, the visible flag and the shown event are all
  // checked without running a frame.
  EXPECT_TRUE(adapter->TryShowBannerView());
  EXPECT_TRUE(sdk->BannerShowing());
  EXPECT_TRUE(adapter->IsBannerViewVisible);
  EXPECT_EQ(shown, 1);
  adapter->HideBannerView();
  EXPECT_FALSE(sdk->BannerShowing());
  EXPECT_FALSE(adapter->IsBannerViewVisible);
  EXPECT_TRUE(log.Contains("Banner view paid 1500 USD."));
}

TEST_F(FallbackAdManagerTest, TryShowBannerViewBeforeStartUpLogsTheStateAndHideWithoutAViewChangesNothing) {
  EXPECT_FALSE(adapter->TryShowBannerView());
  EXPECT_TRUE(log.Contains("FallbackAdManager --> TryShowBannerView() --> NotInitialized!"));
  // Set by hand so that the result can be told apart: had HideBannerView cleared the flag without
  // having a view, it would read false afterwards.
  adapter->IsBannerViewVisible = true;
  adapter->HideBannerView();
  EXPECT_TRUE(adapter->IsBannerViewVisible) << "no view: nothing to hide";
  EXPECT_EQ(sdk->BannerViewsCreated(), 0);
}

TEST_F(FallbackAdManagerTest, SwitchedOffBannersAndInterstitialsOnlyLog) {
  Start(false, false);
  EXPECT_EQ(sdk->BannerViewsCreated(), 0);
  EXPECT_TRUE(sdk->LoadTimes(kInterstitial).empty());
  EXPECT_TRUE(log.Contains("FallbackAdManager --> RequestBanner() --> _initializeBannerView : False"));
  EXPECT_TRUE(log.Contains("FallbackAdManager --> RequestInterstitialAd() --> _initializeInterstitialAd : False"));
  // Switching both kinds off leaves initialisation unaffected; the requests are merely turned down
  // and logged.
  EXPECT_EQ(adapter->InitializationState(), AdManager::InitState::Initialized);
  EXPECT_TRUE(sdk->PauseOnBackground());
  ASSERT_TRUE(sdk->RequestConfiguration().has_value());
  EXPECT_EQ(sdk->RequestConfiguration()->tagForChildDirectedTreatment, -1);
}

TEST_F(FallbackAdManagerTest, ABannerClickIsRelayed) {
  int clicks = 0;
  auto onClick = adapter->BannerViewClicked.Subscribe([&clicks] { ++clicks; });
  Start(true, false);
  sdk->ClickBanner();
  // The click is raised on the SDK's worker, so it needs a dispatcher drain before subscribers
  // hear of it.
  Run(2 * TestSupport::TestHost::kFrame);
  EXPECT_EQ(clicks, 1);
}

// ---------------------------------------------------------------------------------------------
// Interstitial

struct InterstitialCase {
  const char* name;
  // True lets the ad appear and close normally; false makes the SDK fail to present it.
  bool displays;
  bool expected;
  double afterShow;
};

class FallbackAdManagerInterstitialTest : public FallbackAdManagerTest,
                                          public ::testing::WithParamInterface<InterstitialCase> {};

TEST_P(FallbackAdManagerInterstitialTest, AShownInterstitialCompletesOnceAndLoadsTheNext) {
  const InterstitialCase& c = GetParam();
  sdk->ScriptShows(kInterstitial, {{c.displays, false, std::nullopt}});
  Start(false, true);
  ASSERT_TRUE(adapter->IsInterstitialReady());
  std::vector<bool> results;
  std::vector<double> times;
  const double shownAt = host->RealTime();
  adapter->ShowInterstitial([&](bool ok) {
    results.push_back(ok);
    times.push_back(host->RealTime());
  });
  EXPECT_TRUE(results.empty());
  // Two seconds covers the 1.0 s show, the close and the 0.1 s load of the next ad, so readiness
  // can be checked at the end as well.
  Run(2);
  ASSERT_EQ(results, std::vector<bool>{c.expected});
  EXPECT_NEAR(times[0] - shownAt, c.afterShow, 0.1);
  EXPECT_EQ(sdk->LoadTimes(kInterstitial).size(), 2u);
  EXPECT_TRUE(adapter->IsInterstitialReady());
}

// A closed ad completes with true after the full show, a failed one with false at about 0 s. Both
// must still lead to a second load.
INSTANTIATE_TEST_SUITE_P(Outcomes, FallbackAdManagerInterstitialTest,
                         ::testing::Values(InterstitialCase{"Closed", true, true, kShow},
                                           InterstitialCase{"FailedToShow", false, false, 0.0}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(FallbackAdManagerTest, AnInterstitialThatCannotBeShownCompletesWithFalseAtOnce) {
  std::vector<bool> results;
  adapter->ShowInterstitial([&results](bool ok) { results.push_back(ok); });
  EXPECT_TRUE(log.Contains("ShowInterstitial() --> Not initialized!"));
  Start(false, true);
  sdk->ExpireAds(kInterstitial);
  EXPECT_FALSE(adapter->IsInterstitialReady());
  adapter->ShowInterstitial([&results](bool ok) { results.push_back(ok); });
  // One false from the call before initialisation and one from the expired ad, both delivered
  // inside the call since no frame ran after the second.
  EXPECT_EQ(results, (std::vector<bool>{false, false}));
  EXPECT_EQ(sdk->LoadTimes(kInterstitial).size(), 2u) << "the expired ad is replaced";
  // An empty callback has to be accepted, including on the path where the show is refused.
  adapter->ShowInterstitial({});
  Run(0.3);
  EXPECT_TRUE(adapter->IsInterstitialReady());
}

// ---------------------------------------------------------------------------------------------
// Threads

TEST_F(FallbackAdManagerTest, WhatTheSdkRaisesOnItsWorkerReachesTheAdapterOnTheMainThread) {
  const std::thread::id main = std::this_thread::get_id();
  // If the worker shared the test's thread, the comparison at the end would hold without proving
  // anything.
  ASSERT_NE(sdk->WorkerId(), main);
  std::vector<std::thread::id> seen;
  auto record = [&seen] { seen.push_back(std::this_thread::get_id()); };
  auto a = adapter->Initialized.Subscribe(record);
  auto b = adapter->BannerViewLoaded.Subscribe(record);
  auto c = adapter->BannerViewAdPaid.Subscribe([&record](const auto&) { record(); });
  auto d = adapter->RewardedAdLoaded.Subscribe(record);
  auto e = adapter->InterstitialAdPaid.Subscribe([&record](const auto&) { record(); });
  auto f = adapter->RewardedAdPaid.Subscribe([&record](const auto&) { record(); });
  // Started after the subscriptions, because Initialized is raised during start-up and would
  // otherwise be missed.
  Start();
  adapter->ShowInterstitial([&record](bool) { record(); });
  Run(kShow + 0.2);
  adapter->ShowRewardedAd([&record](Result) { record(); });
  Run(kShow + 0.2);
  // Initialized, banner loaded and paid, two rewarded loads, the interstitial's paid and
  // completion, then the rewarded ad's paid and result.
  EXPECT_EQ(seen.size(), 9u);
  for (const std::thread::id& id : seen) EXPECT_EQ(id, main);
}

}  // namespace
