/*
 * Drives the ad facade against two simulated networks and checks which of them ends up showing a
 * banner, an interstitial or a rewarded ad. Start builds the SDKs from the fixture's options and
 * initializes the facade with gate callbacks; Run then advances frames so that the delayed starts,
 * loads and shows take effect. A test therefore sets its options first, calls Start, runs until
 * the units are loaded and then asks for an ad. The parameterized suites vary the mediation
 * network's outcome to tell its path from the fallback's.
 */
#include "game/ads/ad_manager.h"

#include "game/ads/fallback_ad_manager.h"
#include "game/ads/mediation_ad_manager.h"
#include "tests/game/ads/ad_networks_fixture.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

using FenraStudio::FenraLibs::AdsManager::Core::AppOpenAdManager;
using Result = FenraStudio::FenraLibs::AdsManager::Core::AdManager::RewardedAdResult;
using MediationShow = Platform::Ads::SimulatedMediationSdk::ShowOutcome;
using MediationLoad = Platform::Ads::SimulatedMediationSdk::LoadOutcome;

// Keeps the facade pointer that Start fills, so it is null until a test has called Start. The
// parameterized suites below derive from this class and reuse the same start.
class AdManagerTest : public GameTests::AdNetworksFixture {
 protected:
  // The facade started with the given gates (absent ones count as yes) and an interval of
  // `interval` seconds.
  void Start(std::function<bool()> loadBanner = {}, std::function<bool()> loadInterstitial = {}, int interval = 60) {
    // The options are read here, so a change made to them after Start has no effect. The SDKs are
    // installed before Init so that the facade finds them as the current ones.
    InstallSdks();
    facade = AdManager::Instance();
    ASSERT_NE(facade, nullptr);
    // The interval is handed over as a callback that captures the number by value, since the
    // parameter is gone by the time the facade asks for it.
    facade->Init(settings, AdManager::BannerPosition::BottomCenter, std::nullopt, std::move(loadBanner), {},
                 std::move(loadInterstitial), {}, [interval] { return interval; }, {}, false, true);
  }

  AdManager* facade = nullptr;
};

TEST_F(AdManagerTest, InstanceIsOneFacadeOnItsOwnKeptNodeWithTheThreeAdapters) {
  AdManager* first = AdManager::Instance();
  ASSERT_NE(first, nullptr);
  // A second call has to give the same object, as callers fetch the facade through Instance and do
  // not pass it around.
  EXPECT_EQ(AdManager::Instance(), first);
  EXPECT_EQ(first->GetNode()->Name(), "AdManager");
  EXPECT_TRUE(first->GetNode()->DontDestroyOnLoad());
  EXPECT_EQ(first->GetNode()->GetComponent<FenraStudio::FenraLibs::AdsManager::Core::MediationAdManager>(),
            first->Mediation());
  EXPECT_NE(first->Mediation(), nullptr);
  EXPECT_NE(first->Fallback(), nullptr);
  EXPECT_NE(first->Prebid(), nullptr);
}

TEST_F(AdManagerTest, TheMediationBannerWinsWhenItLoadsLaterAndHidesTheFallbacks) {
  // Mediation needs 0.5 s to start and 0.1 s to load, so its banner is ready at about 0.6 s. The
  // fallback starts without delay and is ready at about 0.1 s. The checks at 0.3 s and 0.8 s fall
  // on either side of the mediation banner's arrival.
  mediationOptions.initializeDelayMs = 500;
  Start();
  facade->ShowBanner();
  EXPECT_FALSE(facade->IsBannerViewVisible) << "neither network had a banner yet";
  EXPECT_TRUE(facade->ShouldDisplayBannerView);
  Run(0.3);
  EXPECT_TRUE(fallback->BannerShowing()) << "the fallback banner shows while no banner is visible";
  EXPECT_FALSE(mediation->BannerShowing(kMediationBanner));
  Run(0.5);
  EXPECT_TRUE(mediation->BannerShowing(kMediationBanner));
  EXPECT_FALSE(fallback->BannerShowing()) << "the mediation banner hides the fallback's";
  EXPECT_FALSE(facade->IsBannerViewVisible) << "late loads do not change the visible flag";
}

TEST_F(AdManagerTest, TheFallbackBannerStaysHiddenWhileTheMediationBannerShows) {
  // The reverse order: mediation is ready after about 0.2 s and the fallback after about 0.6 s.
  // The checks at 0.4 s and 1.0 s show that a late fallback banner does not replace or join the
  // one on screen.
  fallbackOptions.loadDelayMs = 600;
  Start();
  facade->ShowBanner();
  Run(0.4);
  EXPECT_TRUE(mediation->BannerShowing(kMediationBanner));
  Run(0.6);
  EXPECT_TRUE(mediation->BannerShowing(kMediationBanner));
  EXPECT_FALSE(fallback->BannerShowing());
}

TEST_F(AdManagerTest, ShowBannerOnceLoadedShowsAtOnceAndHideBannerHidesBothAndTellsSo) {
  Start();
  // Both networks have loaded by now, so ShowBanner can set the visible flag within the call. When
  // nothing is loaded at the time of the call, the flag stays false even after a banner appears.
  Run(0.5);
  int hidden = 0;
  Engine::Subscription onHidden = facade->BannerAdHidden.Subscribe([&hidden] { ++hidden; });
  facade->ShowBanner();
  EXPECT_TRUE(facade->IsBannerViewVisible);
  EXPECT_TRUE(mediation->BannerShowing(kMediationBanner));
  facade->HideBanner();
  Run(0.1);
  EXPECT_EQ(hidden, 1);
  EXPECT_FALSE(facade->IsBannerViewVisible);
  EXPECT_FALSE(facade->ShouldDisplayBannerView);
  EXPECT_FALSE(mediation->BannerShowing(kMediationBanner));
  EXPECT_FALSE(fallback->BannerShowing());
}

// The gates are asked both while preparing and when showing: no unit is loaded at the start, and a
// later ShowBanner does not even record the wish to display. The 0.6 s leave ample time for a load
// that should not happen, as the rewarded units do load within them.
TEST_F(AdManagerTest, GatesThatSayNoAtStartPrepareNoBannerAndNoInterstitialUnit) {
  Start([] { return false; }, [] { return false; });
  Run(0.6);
  EXPECT_EQ(mediation->LoadCount(kMediationBanner), 0);
  EXPECT_EQ(mediation->LoadCount(kMediationInterstitial), 0);
  EXPECT_TRUE(fallback->LoadTimes(kFallbackBanner).empty());
  EXPECT_TRUE(fallback->LoadTimes(kFallbackInterstitial).empty());
  EXPECT_GT(mediation->LoadCount(kMediationRewarded), 0) << "rewarded ads are prepared in any case";
  EXPECT_FALSE(fallback->LoadTimes(kFallbackRewarded).empty());
  facade->ShowBanner();
  EXPECT_FALSE(facade->ShouldDisplayBannerView);
  EXPECT_FALSE(facade->ShouldShowInterstitial());
}

// One row per network and interval. allowedRightAfterClose is the answer expected just after the
// ad has closed and again shortly before the interval ends.
struct IntervalCase {
  const char* name;
  bool mediationFills;
  int interval;
  bool allowedRightAfterClose;
};

class AdManagerIntervalTest : public AdManagerTest, public ::testing::WithParamInterface<IntervalCase> {};

TEST_P(AdManagerIntervalTest, OnlyAMediationInterstitialCloseStartsTheRealTimeInterval) {
  const IntervalCase& c = GetParam();
  // NoFill leaves mediation without an interstitial, so the same call is served by the fallback
  // and still answers true.
  mediationOptions.load = c.mediationFills ? MediationLoad::Fill : MediationLoad::NoFill;
  Start({}, {}, c.interval);
  Run(0.5);
  EXPECT_TRUE(facade->ShouldShowInterstitial()) << "no interval before the first close";
  int closed = 0;
  Engine::Subscription onClosed = facade->InterstitialAdClosed.Subscribe([&closed] { ++closed; });
  std::optional<bool> shown;
  facade->ShowInterstitial([&shown](bool s) { shown = s; });
  EXPECT_TRUE(AppOpenAdManager::IsSafeExit);
  // The ad is up for 1.0 s, so about 0.2 s have passed since its close when the checks run.
  Run(kShow + 0.2);
  ASSERT_EQ(shown, std::optional<bool>(true));
  // A fallback interstitial does not raise InterstitialAdClosed, and in that row the interval does
  // not start either.
  EXPECT_EQ(closed, c.mediationFills ? 1 : 0);
  EXPECT_EQ(facade->ShouldShowInterstitial(), c.allowedRightAfterClose);
  EXPECT_EQ(facade->IsInterstitialAdReady(), c.allowedRightAfterClose);
  // For an interval of 60 this brings the time since the close to about 59.2 s, still too early,
  // and the next second brings it to about 60.2 s. For an interval of 0 the duration is negative
  // and Run advances no frame.
  Run(c.interval - 1.0);
  EXPECT_EQ(facade->ShouldShowInterstitial(), c.allowedRightAfterClose);
  Run(1.0);
  EXPECT_TRUE(facade->ShouldShowInterstitial()) << "the interval has passed";
}

INSTANTIATE_TEST_SUITE_P(Cases, AdManagerIntervalTest,
                         ::testing::Values(IntervalCase{"mediation", true, 60, false},
                                           IntervalCase{"fallback", false, 60, true},
                                           IntervalCase{"noInterval", true, 0, true}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(AdManagerTest, AnInterstitialRefusedByTheGatesAsksNoNetworkAndLeavesTheSafeExitAlone) {
  Start({}, [] { return false; });
  Run(0.5);
  std::optional<bool> shown;
  facade->ShowInterstitial([&shown](bool s) { shown = s; });
  // The answer is there without running a frame, so a refusal calls back within ShowInterstitial
  // itself.
  EXPECT_EQ(shown, std::optional<bool>(false));
  EXPECT_FALSE(AppOpenAdManager::IsSafeExit);
  EXPECT_EQ(mediation->ShowCount(kMediationInterstitial), 0);
}

// The load and show outcomes apply to mediation; expected is what the caller gets after the facade
// has chosen a network.
struct RewardedCase {
  const char* name;
  MediationLoad load;
  MediationShow show;
  Result expected;
};

class AdManagerRewardedTest : public AdManagerTest, public ::testing::WithParamInterface<RewardedCase> {};

TEST_P(AdManagerRewardedTest, MediationRewardedOrCancelledIsFinalAndAnythingElseGoesToTheFallback) {
  const RewardedCase& c = GetParam();
  mediationOptions.load = c.load;
  mediationOptions.show = c.show;
  // The fallback's ad fails to open, which tells its answer from the mediation network's.
  fallbackOptions.show.displays = false;
  Start();
  Run(0.5);
  Engine::Task<Result> task = facade->ShowRewardedAdAsync();
  EXPECT_TRUE(AppOpenAdManager::IsSafeExit);
  // Covers the full second of the show plus a margin, since the result may be read once the task
  // is complete. In the notLoaded row the answer is FailedToDisplay and not FailedToLoad, because
  // the fallback had an ad that then failed to open.
  Run(kShow + 0.5);
  ASSERT_TRUE(task.IsCompleted());
  EXPECT_EQ(task.Get(), c.expected);
  EXPECT_TRUE(AppOpenAdManager::IsSafeExit) << "nothing here clears the safe exit";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AdManagerRewardedTest,
    ::testing::Values(RewardedCase{"completed", MediationLoad::Fill, MediationShow::Completed, Result::Rewarded},
                      RewardedCase{"closedEarly", MediationLoad::Fill, MediationShow::ClosedEarly, Result::Cancelled},
                      RewardedCase{"displayFailed", MediationLoad::Fill, MediationShow::DisplayFailed,
                                   Result::FailedToDisplay},
                      RewardedCase{"notLoaded", MediationLoad::NoFill, MediationShow::Completed,
                                   Result::FailedToDisplay}),
    [](const auto& param) { return std::string(param.param.name); });

// events is the number of "ad_impression" entries expected after one interstitial: 1 when
// mediation shows it, 0 when the fallback does.
struct RevenueCase {
  const char* name;
  MediationLoad load;
  std::size_t events;
};

class AdManagerRevenueTest : public AdManagerTest, public ::testing::WithParamInterface<RevenueCase> {};

TEST_P(AdManagerRevenueTest, EveryPaidMediationImpressionLogsOneRevenueEventWithSixParametersInOrder) {
  const RevenueCase& c = GetParam();
  mediationOptions.load = c.load;
  mediationOptions.revenue = 0.25;
  // No banner, whose impressions are paid too.
  Start([] { return false; });
  Run(0.5);
  std::optional<bool> shown;
  facade->ShowInterstitial([&shown](bool s) { shown = s; });
  Run(kShow + 0.2);
  ASSERT_EQ(shown, std::optional<bool>(true));
  std::vector<TestSupport::FakeAnalytics::Event> impressions;
  // Filters by name, so other logged events do not disturb the count.
  for (const auto& event : analytics.Events()) {
    if (event.name == "ad_impression") impressions.push_back(event);
  }
  ASSERT_EQ(impressions.size(), c.events);
  // The fallback row ends here, as there is no first impression to compare.
  if (c.events == 0) return;
  // The whole set is compared at once, so a missing, extra or changed parameter fails. The revenue
  // of 0.25 is expected as the text "0.25".
  const Platform::Analytics::Parameters expected = {{"ad_platform", kNetworkName},
                                                    {"ad_source", MediationSdk::kNetworkName},
                                                    {"ad_unit_name", kMediationInterstitial},
                                                    {"ad_format", "INTER"},
                                                    {"value", "0.25"},
                                                    {"currency", "USD"}};
  EXPECT_EQ(impressions[0].parameters, expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, AdManagerRevenueTest,
                         ::testing::Values(RevenueCase{"mediation", MediationLoad::Fill, 1},
                                           RevenueCase{"fallback", MediationLoad::NoFill, 0}),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
