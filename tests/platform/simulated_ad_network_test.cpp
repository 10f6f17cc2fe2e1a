#include "platform/simulated_ad_network.h"

#include "engine/settings.h"
#include "tests/platform/completion_probe.h"
#include "tests/support/capture_log.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

using Platform::SimulatedAdNetwork;
using Outcome = Platform::AdNetwork::RewardedOutcome;
using PlatformTests::CompletionProbe;

SimulatedAdNetwork::Options With(Outcome rewarded) {
  SimulatedAdNetwork::Options options;
  options.rewardedOutcome = rewarded;
  return options;
}

// Polls a flag set by the worker, with a generous limit.
template <class Condition>
bool Eventually(Condition condition) {
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!condition()) {
    if (std::chrono::steady_clock::now() > limit) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

TEST(SimulatedAdNetworkTest, InitializeAnswersTheConfiguredResultOnTheWorker) {
  for (const bool succeeds : {true, false}) {
    SCOPED_TRACE(succeeds);
    SimulatedAdNetwork::Options options;
    options.initializeSucceeds = succeeds;
    SimulatedAdNetwork network(options);
    CompletionProbe<bool> probe;
    network.Initialize(probe.Callback());
    ASSERT_TRUE(probe.WaitFor(1));
    EXPECT_EQ(probe.Values().front(), succeeds);
    EXPECT_EQ(network.Initialized(), succeeds);
    EXPECT_EQ(probe.Threads().front(), network.WorkerId());
    EXPECT_NE(network.WorkerId(), std::this_thread::get_id());
  }
}

TEST(SimulatedAdNetworkTest, BannerShowsAndHides) {
  SimulatedAdNetwork network{SimulatedAdNetwork::Options{}};
  EXPECT_FALSE(network.BannerVisible());
  network.ShowBanner("bottom-center");
  EXPECT_TRUE(network.BannerVisible());
  EXPECT_EQ(network.BannerPosition(), "bottom-center");
  network.HideBanner();
  EXPECT_FALSE(network.BannerVisible());
}

TEST(SimulatedAdNetworkTest, RewardedAdClosesWithTheConfiguredOutcomeAndIsUsedUp) {
  struct Case {
    Outcome configured;
    bool readyAfterLoad;
  };
  const Case cases[] = {
      {Outcome::Rewarded, true},     {Outcome::Cancelled, true}, {Outcome::FailedToDisplay, true},
      {Outcome::FailedToLoad, false}, {Outcome::NotLoaded, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.configured));
    SimulatedAdNetwork network(With(c.configured));
    network.LoadRewarded();
    EXPECT_EQ(network.RewardedReady(), c.readyAfterLoad);
    CompletionProbe<Outcome> probe;
    network.ShowRewarded(probe.Callback());
    EXPECT_EQ(probe.WaitValue(), c.configured);
    EXPECT_EQ(probe.Threads().front(), network.WorkerId());
    EXPECT_FALSE(network.RewardedReady());
    if (c.readyAfterLoad) {
      // Used up: a second show without a load has nothing to show.
      network.ShowRewarded(probe.Callback());
      ASSERT_TRUE(probe.WaitFor(2));
      EXPECT_EQ(probe.Values()[1], Outcome::NotLoaded);
    }
  }
}

TEST(SimulatedAdNetworkTest, RewardedAdNeverLoadedClosesAsNotLoaded) {
  SimulatedAdNetwork network{SimulatedAdNetwork::Options{}};
  CompletionProbe<Outcome> probe;
  network.ShowRewarded(probe.Callback());
  EXPECT_EQ(probe.WaitValue(), Outcome::NotLoaded);
}

TEST(SimulatedAdNetworkTest, InterstitialShowsOncePerLoad) {
  SimulatedAdNetwork network{SimulatedAdNetwork::Options{}};
  CompletionProbe<bool> probe;
  network.ShowInterstitial(probe.Callback());  // nothing loaded
  network.LoadInterstitial();
  EXPECT_TRUE(network.InterstitialReady());
  network.ShowInterstitial(probe.Callback());
  EXPECT_FALSE(network.InterstitialReady());
  network.ShowInterstitial(probe.Callback());  // used up
  ASSERT_TRUE(probe.WaitFor(3));
  EXPECT_EQ(probe.Values(), (std::vector<bool>{false, true, false}));

  SimulatedAdNetwork::Options failing;
  failing.interstitialLoads = false;
  SimulatedAdNetwork other(failing);
  other.LoadInterstitial();
  EXPECT_FALSE(other.InterstitialReady());
}

TEST(SimulatedAdNetworkTest, LoadDelayKeepsTheAdNotReadyUntilItHasPassed) {
  SimulatedAdNetwork::Options slow;
  slow.loadDelayMs = 60'000;
  SimulatedAdNetwork slowNetwork(slow);
  slowNetwork.LoadRewarded();
  EXPECT_FALSE(slowNetwork.RewardedReady());
  CompletionProbe<Outcome> probe;
  slowNetwork.ShowRewarded(probe.Callback());
  EXPECT_EQ(probe.WaitValue(), Outcome::NotLoaded);

  SimulatedAdNetwork::Options quick;
  quick.loadDelayMs = 10;
  SimulatedAdNetwork network(quick);
  network.LoadRewarded();
  network.LoadInterstitial();
  EXPECT_TRUE(Eventually([&] { return network.RewardedReady() && network.InterstitialReady(); }));
}

TEST(SimulatedAdNetworkTest, ShowTimeHoldsTheCloseBack) {
  SimulatedAdNetwork::Options options;
  options.showMs = 20;
  SimulatedAdNetwork network(options);
  network.LoadRewarded();
  CompletionProbe<Outcome> probe;
  const auto shown = std::chrono::steady_clock::now();
  std::chrono::steady_clock::duration took{};
  network.ShowRewarded([&probe, &took, shown](Outcome outcome) {
    took = std::chrono::steady_clock::now() - shown;
    probe.Add(outcome);
  });
  EXPECT_EQ(probe.WaitValue(), Outcome::Rewarded);
  EXPECT_GE(took, std::chrono::milliseconds(20));
}

TEST(SimulatedAdNetworkTest, OptionsComeFromTheSettings) {
  struct Case {
    std::optional<std::string> result;
    Outcome expected;
    bool warns;
  };
  const Case cases[] = {
      {std::nullopt, Outcome::Rewarded, false},        {"rewarded", Outcome::Rewarded, false},
      {"cancelled", Outcome::Cancelled, false},        {"failedToDisplay", Outcome::FailedToDisplay, false},
      {"failedToLoad", Outcome::FailedToLoad, false},  {"notLoaded", Outcome::NotLoaded, false},
      {"CANCELLED", Outcome::Rewarded, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.result.value_or("(unset)"));
    TestSupport::CaptureLog log;
    Engine::Settings settings;
    if (c.result) settings.Set("simulatedRewardedResult", *c.result);
    settings.Set("simulatedAdLoadDelayMs", 7);
    settings.Set("simulatedAdInitializeSucceeds", false);
    const Engine::Settings* previous = Engine::Settings::SetCurrent(&settings);
    const auto options = SimulatedAdNetwork::OptionsFromSettings();
    Engine::Settings::SetCurrent(previous);
    EXPECT_EQ(options.rewardedOutcome, c.expected);
    EXPECT_EQ(options.loadDelayMs, 7);
    EXPECT_FALSE(options.initializeSucceeds);
    EXPECT_EQ(log.Contains("simulatedRewardedResult", Engine::LogLevel::Warning), c.warns);
  }
}

}  // namespace
