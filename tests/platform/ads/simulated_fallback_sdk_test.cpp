/*
 * Drives a simulated ad SDK through initialization, loads, shows and banners, and checks which
 * events it raises, in what order and on which thread. Time is the clock of a test host that the
 * tests step by hand. The SDK raises its callbacks on a worker thread, so the fixture waits for
 * that worker after each frame, and only then are results compared. Callbacks write short names
 * into a recorder guarded by a mutex, and tests read copies of it. Outcomes queued for a unit
 * decide how its loads and shows turn out, and the options apply once the queue is empty.
 */
#include "platform/ads/simulated_fallback_sdk.h"

#include "engine/settings.h"
#include "platform/ads/ad_screen.h"
#include "platform/ads/fallback_test_units.h"
#include "tests/support/test_host.h"

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

using Platform::Ads::AdScreen;
using Platform::Ads::FallbackAdError;
using Platform::Ads::FallbackAdPosition;
using Platform::Ads::FallbackAdValue;
using Platform::Ads::FallbackFullScreenEvents;
using Platform::Ads::FallbackInterstitialAd;
using Platform::Ads::FallbackReward;
using Platform::Ads::FallbackRewardedAd;
using Platform::Ads::SimulatedFallbackSdk;

// What the SDK raised, in order, with the thread it raised it on and the host's real time then.
struct Recorder {
  struct Entry {
    std::string what;
    std::thread::id thread;
  };
  // Runs on the thread that raises the event, so the id stored is that of the SDK's worker and not
  // of the test. The lock is needed because the test thread reads the same list.
  void Add(std::string what) {
    std::lock_guard lock(mutex);
    entries.push_back({std::move(what), std::this_thread::get_id()});
  }
  std::vector<std::string> Names() const {
    std::lock_guard lock(mutex);
    std::vector<std::string> names;
    for (const Entry& entry : entries) names.push_back(entry.what);
    return names;
  }
  // Hands out a copy made under the lock, so a caller can loop over it without holding the mutex
  // while events may still be added.
  std::vector<Entry> Entries() const {
    std::lock_guard lock(mutex);
    return entries;
  }
  mutable std::mutex mutex;
  std::vector<Entry> entries;
};

// The handlers hold the recorder by reference, so it must outlive any event the ad can still
// raise. A payment is written as its raw number and currency, for example "paid 1500 USD". The
// impression and click handlers are left unset, so those events do not appear in a list unless a
// test adds them.
FallbackFullScreenEvents Recording(Recorder& recorder) {
  FallbackFullScreenEvents events;
  events.opened = [&recorder] { recorder.Add("opened"); };
  events.closed = [&recorder] { recorder.Add("closed"); };
  events.failedToShow = [&recorder](const FallbackAdError&) { recorder.Add("failedToShow"); };
  events.paid = [&recorder](const FallbackAdValue& value) {
    recorder.Add("paid " + std::to_string(value.value) + " " + value.currencyCode);
  };
  return events;
}

SimulatedFallbackSdk::Options Quick() {
  SimulatedFallbackSdk::Options options;
  options.initializeDelayMs = 50;
  options.loadDelayMs = 200;
  options.showMs = 1000;
  return options;
}

class SimulatedFallbackSdkTest : public ::testing::Test {
 protected:
  // Frames of 1/60 s; after each, whatever the worker was handed has been raised.
  void Run(double seconds) {
    // The 1e-9 keeps rounding from costing an extra frame. After 18 frames of 1/60 s the clock may
    // read a hair under 0.3 s, and without the margin the loop would run a nineteenth.
    const double end = host->RealTime() + seconds - 1e-9;
    while (host->RealTime() < end) {
      host.Frame();
      // Waiting on each frame, not once at the end, keeps the worker from falling behind the
      // clock, so the order of events does not depend on how threads are scheduled. This needs a
      // live `sdk`; the test that resets it steps the host directly instead.
      sdk->WaitForWorker();
    }
  }

  // Starts a load and runs the host for 0.3 s, past the 200 ms delay, then returns the ad, or null
  // if the load did not fill.
  template <class Ad>
  std::shared_ptr<Ad> Load(const std::string& unit, Recorder& recorder);
  // Loads a rewarded ad of the unit, records its events and its reward, and shows it.
  std::shared_ptr<FallbackRewardedAd> ShowRewarded(const std::string& unit, Recorder& recorder);

  // Declared before `sdk`, so it is built first and destroyed last: the simulator never outlives
  // the host whose clock it follows.
  TestSupport::TestHost host;
  std::unique_ptr<SimulatedFallbackSdk> sdk = std::make_unique<SimulatedFallbackSdk>(Quick());
};

// The general template has no body, so Load works only for the ad types specialized here. The
// specializations must also stand above ShowRewarded, which uses one of them.
template <>
std::shared_ptr<FallbackRewardedAd> SimulatedFallbackSdkTest::Load(const std::string& unit, Recorder& recorder) {
  // The callback shares ownership of this slot, so it would still have a place to store the ad if
  // it ran after this function had returned. The recorder is held only by reference.
  auto holder = std::make_shared<std::shared_ptr<FallbackRewardedAd>>();
  sdk->LoadRewardedAd(unit, {}, [holder, &recorder](std::shared_ptr<FallbackRewardedAd> ad, std::optional<FallbackAdError>) {
    *holder = std::move(ad);
    recorder.Add("load");
  });
  Run(0.3);
  return *holder;
}

template <>
std::shared_ptr<FallbackInterstitialAd> SimulatedFallbackSdkTest::Load(const std::string& unit, Recorder& recorder) {
  auto holder = std::make_shared<std::shared_ptr<FallbackInterstitialAd>>();
  sdk->LoadInterstitialAd(unit, {},
                          [holder, &recorder](std::shared_ptr<FallbackInterstitialAd> ad, std::optional<FallbackAdError>) {
                            *holder = std::move(ad);
                            recorder.Add("load");
                          });
  Run(0.3);
  return *holder;
}

std::shared_ptr<FallbackRewardedAd> SimulatedFallbackSdkTest::ShowRewarded(const std::string& unit, Recorder& recorder) {
  // The load is recorded apart, so `recorder` holds nothing but the events of the show. A local is
  // enough because the load is answered during the 0.3 s that Load runs.
  Recorder loads;
  std::shared_ptr<FallbackRewardedAd> ad = Load<FallbackRewardedAd>(unit, loads);
  // Returning null lets the caller's ASSERT_TRUE stop the test here, instead of it failing later
  // on events of an ad that was never shown.
  if (!ad || !ad->CanShowAd()) return nullptr;
  // The handlers are set before Show so that none of its events can be missed.
  ad->SetEvents(Recording(recorder));
  ad->Show([&recorder](const FallbackReward& reward) { recorder.Add("reward " + reward.type); });
  return ad;
}

// `script` is queued once for `unit`, and `expectedFills` gives the wanted result of each load in
// turn, so its length is also the number of loads made.
struct LoadCase {
  const char* name;
  std::string unit;
  bool defaultFills;
  std::vector<SimulatedFallbackSdk::LoadOutcome> script;
  std::vector<bool> expectedFills;
};

class SimulatedFallbackSdkLoadTest : public SimulatedFallbackSdkTest, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(SimulatedFallbackSdkLoadTest, EachLoadCompletesOnceOnTheWorkerAfterTheDelayAsScripted) {
  const LoadCase& c = GetParam();
  SimulatedFallbackSdk::Options options = Quick();
  options.load.fills = c.defaultFills;
  // The fixture has already built a simulator from Quick(), and a new one is needed to take this
  // case's default outcome.
  sdk = std::make_unique<SimulatedFallbackSdk>(options);
  sdk->ScriptLoads(c.unit, c.script);
  for (bool expected : c.expectedFills) {
    Recorder recorder;
    // The callback fills these two lists on the worker. The test reads them only after Run has
    // waited for that worker.
    std::vector<bool> filled;
    std::vector<std::string> errors;
    sdk->LoadRewardedAd(c.unit, {}, [&](std::shared_ptr<FallbackRewardedAd> ad, std::optional<FallbackAdError> error) {
      recorder.Add("done");
      filled.push_back(ad != nullptr);
      if (error) errors.push_back(error->ToString());
    });
    // The first step ends at 0.15 s, short of the 200 ms delay, and the second at 0.25 s, past it.
    // The single answer must therefore fall in the second step.
    Run(0.15);
    EXPECT_TRUE(recorder.Names().empty()) << "not before the load delay";
    Run(0.1);
    const auto entries = recorder.Entries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].thread, sdk->WorkerId());
    EXPECT_NE(entries[0].thread, std::this_thread::get_id());
    ASSERT_EQ(filled.size(), 1u);
    EXPECT_EQ(filled[0], expected);
    EXPECT_EQ(errors.size(), expected ? 0u : 1u) << "an ad or an error, never both";
  }
}

// In ScriptThenDefault the three queued outcomes are used first and give false, true, false; the
// fourth load finds the queue empty and takes the default, which fills. TestUnitAlwaysFills has
// both a failing default and a failing script, and is still expected to fill, so that unit id
// overrides both.
INSTANTIATE_TEST_SUITE_P(
    Scripts, SimulatedFallbackSdkLoadTest,
    ::testing::Values(LoadCase{"DefaultFills", "unit-a", true, {}, {true, true}},
                      LoadCase{"DefaultFails", "unit-a", false, {}, {false}},
                      LoadCase{"ScriptThenDefault", "unit-a", true, {{false, false}, {true, false}, {false, false}},
                               {false, true, false, true}},
                      LoadCase{"TestUnitAlwaysFills", Platform::Ads::kFallbackTestRewardedUnitId, false,
                               {{false, false}}, {true, true}}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(SimulatedFallbackSdkTest, AScriptedRejectedLoadCallThrowsAndCompletesNothing) {
  // The first flag is whether the load fills, the second whether the call itself is rejected.
  // Rejection wins: although the fill is true, the call throws and the callback never runs.
  sdk->ScriptLoads("unit-a", {{true, true}});
  int completions = 0;
  EXPECT_THROW(sdk->LoadInterstitialAd("unit-a", {}, [&](auto, auto) { ++completions; }), std::runtime_error);
  Run(0.5);
  EXPECT_EQ(completions, 0);
  // The rejected call still counts as one load attempt of the unit.
  EXPECT_EQ(sdk->LoadTimes("unit-a").size(), 1u);
}

// An outcome holds whether the ad displays, whether it earns the reward, and how many milliseconds
// after the close the reward comes. With no value for the last one, the reward comes before the
// close.
struct ShowCase {
  const char* name;
  SimulatedFallbackSdk::ShowOutcome outcome;
  std::vector<std::string> expected;
};

class SimulatedFallbackSdkShowTest : public SimulatedFallbackSdkTest, public ::testing::WithParamInterface<ShowCase> {};

TEST_P(SimulatedFallbackSdkShowTest, ARewardedShowRaisesItsEventsInTheScriptedOrder) {
  const ShowCase& c = GetParam();
  sdk->ScriptShows("unit-r", {c.outcome});
  Recorder recorder;
  std::shared_ptr<FallbackRewardedAd> ad = ShowRewarded("unit-r", recorder);
  ASSERT_TRUE(ad);
  EXPECT_FALSE(ad->CanShowAd()) << "an ad shows once";
  // The two runs add up to 2.9 s, well past the 1 s show and a reward 0.5 s after it, so a surplus
  // event would also be caught.
  Run(0.9);
  Run(2.0);
  EXPECT_EQ(recorder.Names(), c.expected);
  for (const auto& entry : recorder.Entries()) EXPECT_EQ(entry.thread, sdk->WorkerId()) << entry.what;
}

// In the last case the reward flag is true but the ad does not display, and failedToShow is then
// the only event: no opening, payment or reward.
INSTANTIATE_TEST_SUITE_P(
    Outcomes, SimulatedFallbackSdkShowTest,
    ::testing::Values(
        ShowCase{"RewardBeforeClosed", {true, true, std::nullopt}, {"opened", "paid 1500 USD", "reward coins", "closed"}},
        ShowCase{"RewardAfterClosed", {true, true, 500}, {"opened", "paid 1500 USD", "closed", "reward coins"}},
        ShowCase{"NoReward", {true, false, std::nullopt}, {"opened", "paid 1500 USD", "closed"}},
        ShowCase{"FailsToShow", {false, true, std::nullopt}, {"failedToShow"}}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(SimulatedFallbackSdkTest, TheRewardAfterClosedComesTheScriptedTimeAfterTheClose) {
  sdk->ScriptShows("unit-r", {{true, true, 500}});
  Recorder recorder;
  ASSERT_TRUE(ShowRewarded("unit-r", recorder));
  // The ad closes 1 s after the show and the reward is due 0.5 s later, at 1.5 s. The checks fall
  // at about 1.05, 1.45 and 1.65 s, two before that moment and one after it.
  Run(1.05);
  EXPECT_EQ(recorder.Names().back(), "closed");
  Run(0.4);
  EXPECT_EQ(recorder.Names().back(), "closed") << "0.4 s after the close: not yet";
  Run(0.2);
  EXPECT_EQ(recorder.Names().back(), "reward coins");
}

// Stands in for the window's ad screen: records what it shows and lets the test close early.
class RecordingScreen final : public AdScreen {
 public:
  // Full-screen ads and banners draw ids from one counter that starts at 1. No two shows share an
  // id, and a `shown` of 0 means that no full-screen ad has been shown.
  AdId ShowFullScreen(const FullScreenAd& ad, std::function<void()> closedByPlayer) override {
    fullScreen.push_back(ad.network + "/" + ad.format);
    close = std::move(closedByPlayer);
    shown = ++next;
    return shown;
  }
  void HideFullScreen(AdId id) override { hidden.push_back(id); }
  AdId ShowBanner(const BannerAd& banner) override {
    banners.push_back(banner);
    return ++next;
  }
  void HideBanner(AdId id) override { hiddenBanners.push_back(id); }

  std::vector<std::string> fullScreen;
  std::vector<AdId> hidden;
  std::vector<BannerAd> banners;
  std::vector<AdId> hiddenBanners;
  std::function<void()> close;
  AdId shown = 0;
  AdId next = 0;
};

// Makes a screen current for the length of a scope and then puts the previous one back. Declare it
// after the screen it installs: locals are destroyed in reverse order, so the screen is still
// alive when it stops being current.
class ScreenInstalled {
 public:
  explicit ScreenInstalled(AdScreen* screen) : previous_(AdScreen::SetCurrent(screen)) {}
  ~ScreenInstalled() { AdScreen::SetCurrent(previous_); }

 private:
  AdScreen* previous_;
};

TEST_F(SimulatedFallbackSdkTest, APlayerWhoClosesARewardedAdEarlyGetsAClosedEventAndNoReward) {
  RecordingScreen screen;
  ScreenInstalled installed(&screen);
  Recorder recorder;
  ASSERT_TRUE(ShowRewarded("unit-r", recorder));
  // No frame has run since Show, so this also checks that the ad reaches the screen within the
  // call itself.
  ASSERT_EQ(screen.fullScreen, std::vector<std::string>{"Fallback/Rewarded"});
  Run(0.3);
  ASSERT_TRUE(screen.close);
  // The player closes 0.3 s into a 1 s show. The 2 s that follow go past the moment the ad would
  // have ended by itself, so a second close or a late reward would be seen.
  screen.close();
  Run(2.0);
  EXPECT_EQ(recorder.Names(), (std::vector<std::string>{"opened", "paid 1500 USD", "closed"}));
  EXPECT_TRUE(screen.hidden.empty()) << "the player already closed it";
}

TEST_F(SimulatedFallbackSdkTest, AnInterstitialThatRunsItsTimeIsHiddenFromTheScreenAndCloses) {
  RecordingScreen screen;
  ScreenInstalled installed(&screen);
  Recorder loads;
  std::shared_ptr<FallbackInterstitialAd> ad = Load<FallbackInterstitialAd>("unit-i", loads);
  ASSERT_TRUE(ad);
  Recorder recorder;
  ad->SetEvents(Recording(recorder));
  ad->Show();
  Run(0.9);
  EXPECT_TRUE(screen.hidden.empty());
  Run(0.2);
  // The show ends by itself between the checks at 0.9 s and 1.1 s, and the simulator must hide
  // exactly the id that ShowFullScreen gave it, once.
  EXPECT_EQ(screen.hidden, std::vector<AdScreen::AdId>{screen.shown});
  EXPECT_EQ(recorder.Names(), (std::vector<std::string>{"opened", "paid 1500 USD", "closed"}));
}

TEST_F(SimulatedFallbackSdkTest, AnAppOpenAdLoadsShowsAndCloses) {
  Recorder recorder;
  std::shared_ptr<Platform::Ads::FallbackAppOpenAd> ad;
  sdk->LoadAppOpenAd("unit-o", {}, [&](std::shared_ptr<Platform::Ads::FallbackAppOpenAd> loaded, auto) { ad = loaded; });
  Run(0.3);
  ASSERT_TRUE(ad);
  ad->SetEvents(Recording(recorder));
  ad->Show();
  Run(1.1);
  EXPECT_EQ(recorder.Names(), (std::vector<std::string>{"opened", "paid 1500 USD", "closed"}));
  EXPECT_FALSE(ad->CanShowAd());
}

TEST_F(SimulatedFallbackSdkTest, AShownAdRecordsItsImpressionAndRaisesClicksOnlyWhileOnScreen) {
  Recorder recorder;
  std::shared_ptr<Platform::Ads::FallbackAppOpenAd> ad;
  sdk->LoadAppOpenAd("unit-o", {}, [&](std::shared_ptr<Platform::Ads::FallbackAppOpenAd> loaded, auto) { ad = loaded; });
  Run(0.3);
  ASSERT_TRUE(ad);
  FallbackFullScreenEvents events = Recording(recorder);
  // Recording leaves these two handlers unset, so they are added here before the events are handed
  // to the ad.
  events.impressionRecorded = [&recorder] { recorder.Add("impression"); };
  events.clicked = [&recorder] { recorder.Add("clicked"); };
  ad->SetEvents(events);
  // Of the four clicks in this test just the third, made 0.1 s into the show and for the unit on
  // screen, may come through. The last one comes about 1.1 s after the show began, when its 1 s
  // has run out.
  sdk->ClickFullScreen("unit-o");  // loaded, not shown yet
  ad->Show();
  Run(0.1);
  sdk->ClickFullScreen("unit-other");
  sdk->ClickFullScreen("unit-o");
  Run(1.0);
  sdk->ClickFullScreen("unit-o");  // closed
  Run(0.1);
  EXPECT_EQ(recorder.Names(), (std::vector<std::string>{"opened", "impression", "paid 1500 USD", "clicked", "closed"}));
}

TEST_F(SimulatedFallbackSdkTest, AnExpiredOrDestroyedAdCannotBeShownAndADestroyedAdRaisesNothing) {
  Recorder loads;
  std::shared_ptr<FallbackRewardedAd> expired = Load<FallbackRewardedAd>("unit-r", loads);
  std::shared_ptr<FallbackRewardedAd> destroyed = Load<FallbackRewardedAd>("unit-s", loads);
  ASSERT_TRUE(expired && destroyed);
  sdk->ExpireAds("unit-r");
  EXPECT_FALSE(expired->CanShowAd());
  EXPECT_TRUE(destroyed->CanShowAd()) << "only that unit's ads expire";
  Recorder recorder;
  expired->SetEvents(Recording(recorder));
  // CanShowAd is false for an expired and for a destroyed ad alike, but Show tells them apart: the
  // expired ad reports failedToShow, while the destroyed one raises nothing.
  expired->Show([](const FallbackReward&) {});
  Run(0.1);
  EXPECT_EQ(recorder.Names(), std::vector<std::string>{"failedToShow"});
  Recorder silent;
  destroyed->SetEvents(Recording(silent));
  destroyed->Destroy();
  EXPECT_FALSE(destroyed->CanShowAd());
  destroyed->Show([&silent](const FallbackReward&) { silent.Add("reward"); });
  Run(2.0);
  EXPECT_TRUE(silent.Names().empty());
}

TEST_F(SimulatedFallbackSdkTest, ABannerViewShowsItselfWhenItLoadsAndRaisesItsEvents) {
  RecordingScreen screen;
  ScreenInstalled installed(&screen);
  Recorder recorder;
  auto view = sdk->CreateBannerView("unit-b", sdk->AnchoredAdaptiveBannerAdSizeAtFullWidth(), FallbackAdPosition::Top);
  Platform::Ads::FallbackBannerViewEvents events;
  events.loaded = [&recorder] { recorder.Add("loaded"); };
  events.loadFailed = [&recorder](const FallbackAdError&) { recorder.Add("loadFailed"); };
  events.clicked = [&recorder] { recorder.Add("clicked"); };
  events.paid = [&recorder](const FallbackAdValue& value) { recorder.Add("paid " + value.currencyCode); };
  view->SetEvents(events);
  EXPECT_FALSE(sdk->BannerShowing()) << "hidden until it loads";
  view->LoadAd({});
  Run(0.3);
  EXPECT_TRUE(sdk->BannerShowing());
  ASSERT_EQ(screen.banners.size(), 1u);
  EXPECT_EQ(screen.banners[0].network, "Fallback");
  EXPECT_EQ(screen.banners[0].anchor, AdScreen::BannerAnchor::TopCenter);
  EXPECT_FALSE(view->ResponseInfo().empty());
  view->Hide();
  EXPECT_FALSE(sdk->BannerShowing());
  EXPECT_EQ(screen.hiddenBanners.size(), 1u);
  // The view is hidden by now, yet "clicked" is among the events expected below: ClickBanner does
  // not need the banner to be on screen.
  sdk->ClickBanner();
  // Queued only now, so the first load took the default and filled while this one fails.
  sdk->ScriptLoads("unit-b", {{false, false}});
  view->LoadAd({});
  Run(0.3);
  EXPECT_EQ(recorder.Names(), (std::vector<std::string>{"loaded", "paid USD", "clicked", "loadFailed"}));
  for (const auto& entry : recorder.Entries()) EXPECT_EQ(entry.thread, sdk->WorkerId()) << entry.what;
  view->Destroy();
  EXPECT_FALSE(sdk->BannerPosition().has_value());
}

TEST_F(SimulatedFallbackSdkTest, InitializeCompletesOnTheWorkerAfterItsDelay) {
  Recorder recorder;
  sdk->SetiOSAppPauseOnBackground(true);
  sdk->SetRequestConfiguration({});
  sdk->Initialize([&recorder] { recorder.Add("initialized"); });
  // Initialization takes 50 ms, so it is still pending after about 0.03 s and done after about
  // 0.08 s.
  Run(0.03);
  EXPECT_TRUE(recorder.Names().empty());
  Run(0.05);
  ASSERT_EQ(recorder.Entries().size(), 1u);
  EXPECT_EQ(recorder.Entries()[0].thread, sdk->WorkerId());
  EXPECT_TRUE(sdk->PauseOnBackground());
  ASSERT_TRUE(sdk->RequestConfiguration().has_value());
  EXPECT_EQ(sdk->RequestConfiguration()->tagForChildDirectedTreatment, -1);
}

TEST_F(SimulatedFallbackSdkTest, DestroyingTheSimulatorDropsWhatIsPending) {
  int completions = 0;
  // Both calls are pending when the simulator is destroyed, one due after 200 ms and the other
  // after 50 ms. The host then runs for 1 s, past both, to show that neither callback is made.
  sdk->LoadRewardedAd("unit-a", {}, [&](auto, auto) { ++completions; });
  sdk->Initialize([&] { ++completions; });
  sdk.reset();
  host.Advance(1.0);
  EXPECT_EQ(completions, 0);
  sdk = std::make_unique<SimulatedFallbackSdk>(Quick());
}

TEST(SimulatedFallbackSdkOptionsTest, OptionsComeFromTheSettings) {
  Engine::Settings settings;
  settings.Set("simulatedAdFallbackLoadDelayMs", 40);
  settings.Set("simulatedAdFallbackShowMs", 900);
  settings.Set("simulatedAdFallbackLoadsFill", false);
  settings.Set("simulatedAdFallbackShowsDisplay", false);
  settings.Set("simulatedAdFallbackEarnsReward", false);
  settings.Set("simulatedAdFallbackRewardAfterClosedMs", 250);
  // The current settings are a pointer to a local here, so the previous ones go back as soon as
  // the options have been read.
  const Engine::Settings* previous = Engine::Settings::SetCurrent(&settings);
  const SimulatedFallbackSdk::Options options = SimulatedFallbackSdk::OptionsFromSettings();
  Engine::Settings::SetCurrent(previous);
  EXPECT_EQ(options.loadDelayMs, 40);
  EXPECT_EQ(options.showMs, 900);
  EXPECT_EQ(options.initializeDelayMs, 100) << "the default";
  EXPECT_FALSE(options.load.fills);
  EXPECT_FALSE(options.show.displays);
  EXPECT_FALSE(options.show.earnsReward);
  EXPECT_EQ(options.show.rewardAfterClosedMs, 250);
  // No value is not the same as 0 ms: it selects the reward before the close, as in
  // RewardBeforeClosed above.
  EXPECT_FALSE(SimulatedFallbackSdk::Options{}.show.rewardAfterClosedMs.has_value());
}

}  // namespace
