/*
 * Checks how the app-open ad component loads, shows and replaces its ad, by driving a test host
 * frame by frame against a simulated SDK and fake analytics. The fixture installs preferences,
 * settings, dispatcher and SDK first; a test then calls Start, moves the clock, and imitates the
 * player leaving and returning through focus notifications. SDK callbacks start on a worker
 * thread, so time advances through Run, which waits for that worker after each frame. Results are
 * read from the log, the analytics counts, the SDK's load times and the static safe-exit flag,
 * which outlives a component and is therefore reset around each test.
 */
#include "game/ads/app_open_ad_manager.h"

#include "engine/host.h"
#include "engine/node.h"
#include "engine/prefs_store.h"
#include "engine/settings.h"
#include "game/data/item_extensions.h"
#include "game/data/wallet.h"
#include "game/util/thread_dispatcher.h"
#include "platform/ads/simulated_fallback_sdk.h"
#include "tests/support/capture_log.h"
#include "tests/support/fake_analytics.h"
#include "tests/support/test_host.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

using FenraStudio::FenraLibs::AdsManager::Core::AppOpenAdManager;
using FenraStudio::FenraLibs::Utilities::ThreadDispatcher;
using Platform::Ads::FallbackSdk;
using Platform::Ads::SimulatedFallbackSdk;
namespace Events = FenraStudio::FenraLibs::AdsManager::Core::AppOpenAdEvents;
namespace Items = Fenra::Extensions::Database::ExtensionMethods;

constexpr const char* kUnit = "sim-fallback-pub-1111222233334444/5555666677";
constexpr double kLoadDelay = 0.1;
constexpr double kShow = 1.0;
// Past the first minute of the run, where the first app-open ad may show.
constexpr double kPastCap = 65.0;

SimulatedFallbackSdk::Options Quick() {
  SimulatedFallbackSdk::Options options;
  options.initializeDelayMs = 0;
  // The options take whole milliseconds while the tests count in seconds, so 0.1 becomes 100 here
  // and 1.0 becomes 1000 for the show.
  options.loadDelayMs = static_cast<int>(kLoadDelay * 1000);
  options.showMs = static_cast<int>(kShow * 1000);
  return options;
}

// Builds the complete text of a component log line, so Line("LoadAd", "x") gives "AppOpenAdManager
// --> LoadAd() --> x".
std::string Line(const std::string& operation, const std::string& message) {
  return "AppOpenAdManager --> " + operation + "() --> " + message;
}

class AppOpenAdManagerTest : public ::testing::Test {
 protected:
  // The surroundings must be complete before a test adds the component: the unit id is stored
  // before the settings become current, and the SDK is current before Start can trigger a load.
  // The wallet is unloaded after the store is swapped, so item counts from an earlier test do not
  // carry over.
  AppOpenAdManagerTest() {
    previousStore_ = Engine::PrefsStore::SetCurrent(&store_);
    Fenra::Database::Wallet::Wallet::Unload();
    settings_.Set(AppOpenAdManager::kAdUnitIdSetting, kUnit);
    previousSettings_ = Engine::Settings::SetCurrent(&settings_);
    ThreadDispatcher::Init();
    AppOpenAdManager::IsSafeExit = false;
    sdk = std::make_unique<SimulatedFallbackSdk>(Quick());
    FallbackSdk::SetCurrent(sdk.get());
  }
  // Detaches the globals while the objects behind them still exist, because the members are
  // destroyed after this body. The wallet is unloaded again so that what a test gave the player is
  // not left behind in memory.
  ~AppOpenAdManagerTest() override {
    AppOpenAdManager::IsSafeExit = false;
    FallbackSdk::SetCurrent(nullptr);
    Engine::Settings::SetCurrent(previousSettings_);
    Fenra::Database::Wallet::Wallet::Unload();
    Engine::PrefsStore::SetCurrent(previousStore_);
  }

  // Adds the component and lets it start and load its first ad.
  void Start() {
    manager = host->CreateNode("AdManager")->AddComponent<AppOpenAdManager>();
    Run(0.3);
  }
  // Frames of the given length; after each, whatever the SDK's worker was handed has been raised,
  // so the next frame's drain of the dispatcher sees it.
  void Run(double seconds, double frame = TestSupport::TestHost::kFrame) {
    // The tiny subtraction absorbs rounding in the summed frame times; without it a clock that
    // stops a hair short of the target would run one frame too many.
    const double end = host->RealTime() + seconds - 1e-9;
    while (host->RealTime() < end) {
      host.Frame(frame);
      sdk->WaitForWorker();
    }
  }
  // Takes an absolute host time and uses coarse 0.05 s frames to cover long spans cheaply. A
  // target already in the past runs no frame.
  void RunTo(double realTime) { Run(realTime - host->RealTime(), 0.05); }
  // The player leaves the window and comes back after `awaySeconds`; the return check has run.
  void LeaveAndReturn(double awaySeconds = 0.5) {
    host->NotifyFocus(false);
    Run(awaySeconds);
    host->NotifyFocus(true);
    // The return check waits 0.1 s, so 0.2 s lets it finish and leaves the host about 0.1 s past a
    // show.
    Run(0.2);
  }
  int Loads() const { return static_cast<int>(sdk->LoadTimes(kUnit).size()); }
  // Counts the analytics event for a show on resume, which is logged even when the SDK then fails
  // to present the ad.
  int Shows() const { return analytics.Count(std::string(Events::OnResumeTotal)); }
  // The player returns past the first minute and the ad shows (and opens).
  void ShowFirstAd() {
    // A failed ASSERT in this helper leaves the helper and not the calling test, so the test body
    // still goes on after it.
    RunTo(kPastCap);
    LeaveAndReturn();
    ASSERT_EQ(Shows(), 1);
    ASSERT_TRUE(manager->IsShowingAd());
  }

  // Members are destroyed in reverse order, so the SDK goes before the analytics, the host and the
  // log capture that its callbacks may reach.
  TestSupport::CaptureLog log;
  TestSupport::TestHost host;
  TestSupport::FakeAnalytics analytics;
  std::unique_ptr<SimulatedFallbackSdk> sdk;
  AppOpenAdManager* manager = nullptr;

 private:
  Engine::PrefsStore store_;
  Engine::PrefsStore* previousStore_ = nullptr;
  Engine::Settings settings_;
  const Engine::Settings* previousSettings_ = nullptr;
};

TEST_F(AppOpenAdManagerTest, StartingLoadsOneAdOfTheConfiguredUnitAndShowsNothing) {
  Start();
  EXPECT_EQ(manager->OpenAdOnResumeCap(), 60);
  EXPECT_TRUE(manager->FirstOpenChecked());
  EXPECT_EQ(Loads(), 1);
  EXPECT_TRUE(manager->IsAdAvailable());
  EXPECT_TRUE(manager->OpenAdCanBeShown());
  EXPECT_EQ(Shows(), 0);
  // The ad unit id must not appear in any log line, whatever its level.
  for (const auto& line : log.Lines()) EXPECT_EQ(line.message.find(kUnit), std::string::npos) << line.message;
}

TEST_F(AppOpenAdManagerTest, AReturnPastTheFirstMinuteShowsTheAdAndTheFullCycleLoadsTheNextOne) {
  Start();
  RunTo(kPastCap);
  host->NotifyFocus(false);
  EXPECT_TRUE(log.Contains(Line("OnAppStateChanged", "Application paused")));
  Run(0.5);
  host->NotifyFocus(true);
  // Half of the 0.1 s wait has passed here, so a show at this point would mean the delay was
  // skipped.
  Run(0.05);
  EXPECT_EQ(Shows(), 0) << "the return check waits 0.1 s of scaled time";
  Run(0.15);
  // The return comes at 65.5 s and the check about 0.1 s later, near 65.6. The expected 65.55 with
  // a tolerance of 0.1 accepts 65.45 to 65.65, which leaves room for frame rounding.
  const double shownAt = kPastCap + 0.5 + 0.05;
  EXPECT_EQ(Shows(), 1);
  EXPECT_NEAR(manager->LatestTimeShowAd(), shownAt, 0.1);
  EXPECT_TRUE(AppOpenAdManager::IsSafeExit) << "the ad itself sends the player away";
  EXPECT_TRUE(manager->IsShowingAd());
  for (const std::string& expected :
       {Line("OnAppStateChanged", "Application focused"), Line("OnAppStateChanged", "Player previously exited by himself"),
        Line("ShowOnResumeAdIfCapPassed", "Showing Open Ad Again"), Line("OnAppStateChanged", "Application not paused"),
        Line("HandleAdOpened", "Displayed app open ad"), Line("HandleImpressionRecorded", "Recorded ad impression"),
        Line("HandleAdPaid", "Received paid event. (currency: USD, value: 1500")}) {
    EXPECT_TRUE(log.Contains(expected)) << expected;
  }
  EXPECT_TRUE(log.Contains(Line("ShowOnResumeAdIfCapPassed", "Openadresumecap 60 - Realtimesincestartup = "),
                           Engine::LogLevel::Error));
  EXPECT_TRUE(log.Contains("openadcanbeshown True", Engine::LogLevel::Error));

  // The simulated ad stays up for 1.0 s; the extra 0.1 s lets its closing travel from the worker
  // through the dispatcher.
  Run(kShow + 0.1);
  EXPECT_TRUE(log.Contains(Line("HandleAdClosed", "Closed app open ad")));
  EXPECT_FALSE(manager->IsShowingAd());
  EXPECT_EQ(analytics.Count(std::string(Events::ImpressionTotal)), 1);
  EXPECT_EQ(Loads(), 2) << "the closed ad is followed by a new load";
  Run(kLoadDelay + 0.1);
  EXPECT_TRUE(manager->IsAdAvailable());
  for (const auto& line : log.Lines()) EXPECT_EQ(line.message.find(kUnit), std::string::npos) << line.message;
}

// Returns that show nothing: each leaves the component as it was, with only log lines to show
// for it.
struct NoAdCase {
  const char* name;
  std::function<void(AppOpenAdManagerTest&)> before;  // after start, before the return
  double returnAt;
  std::string expectedLine;
  // Expected value of the safe-exit flag after the return. The rows leave it false, including the
  // one that sets it beforehand, because a safe return uses the flag up.
  bool flagAfter = false;
  // Kept apart from `before`, which runs after Start, because the first load has already been
  // requested by then.
  bool failFirstLoad = false;
};

class AppOpenAdManagerNoAdTest : public AppOpenAdManagerTest, public ::testing::WithParamInterface<NoAdCase> {};

TEST_P(AppOpenAdManagerNoAdTest, TheReturnShowsNoAdAndChangesNothingButTheLogs) {
  const NoAdCase& c = GetParam();
  if (c.failFirstLoad) sdk->ScriptLoads(kUnit, {SimulatedFallbackSdk::LoadOutcome{false}});
  Start();
  if (c.before) c.before(*this);
  RunTo(c.returnAt);
  // Availability and load count are taken just before the return, so the comparison below isolates
  // what the return itself did. In the failed-load row this also proves that a return does not ask
  // for another ad.
  const bool available = manager->IsAdAvailable();
  const int loads = Loads();
  LeaveAndReturn();
  EXPECT_EQ(Shows(), 0);
  EXPECT_FALSE(manager->IsShowingAd());
  // Zero is the value before any show, so it confirms that no show time was recorded.
  EXPECT_EQ(manager->LatestTimeShowAd(), 0.0f);
  EXPECT_EQ(manager->IsAdAvailable(), available);
  EXPECT_EQ(Loads(), loads);
  EXPECT_EQ(AppOpenAdManager::IsSafeExit, c.flagAfter);
  EXPECT_TRUE(log.Contains(c.expectedLine)) << c.expectedLine;
  EXPECT_TRUE(log.Contains(Line("OnAppStateChanged", "Application not paused")));
}

// The first row leaves at 59.0 s, returns at 59.5 and is checked near 59.6, just under the 60 s
// cap. The other rows are past the cap, so something other than time must hold the ad back. Two
// RemoveAds items are tried as well as one, so a test for exactly one would fail.
INSTANTIATE_TEST_SUITE_P(
    Returns, AppOpenAdManagerNoAdTest,
    ::testing::Values(
        NoAdCase{"WithinTheFirstMinute", nullptr, 59.0, Line("OnAppStateChanged", "Player previously exited by himself")},
        NoAdCase{"AfterASafeExit", [](AppOpenAdManagerTest&) { AppOpenAdManager::IsSafeExit = true; }, kPastCap,
                 Line("OnAppStateChanged", "Player previously exited safely")},
        NoAdCase{"WithRemoveAds", [](AppOpenAdManagerTest&) { Items::SetCount(ItemType::RemoveAds, 1); }, kPastCap,
                 "openadcanbeshown False"},
        NoAdCase{"WithMoreThanOneRemoveAds", [](AppOpenAdManagerTest&) { Items::SetCount(ItemType::RemoveAds, 2); },
                 kPastCap, "openadcanbeshown False"},
        NoAdCase{"FailedLoad", nullptr, kPastCap, Line("LoadAd", "Failed to load the ad. (reason: No fill.)"), false,
                 true}),
    [](const ::testing::TestParamInfo<NoAdCase>& param) { return std::string(param.param.name); });

TEST_F(AppOpenAdManagerTest, AFailedLoadIsNotRetriedSoTheRunHasNoAppOpenAd) {
  sdk->ScriptLoads(kUnit, {SimulatedFallbackSdk::LoadOutcome{false}});
  Start();
  // Three returns spread over more than five minutes would expose a retry tied either to elapsed
  // time or to coming back.
  for (double at : {kPastCap, 200.0, 400.0}) {
    RunTo(at);
    LeaveAndReturn();
  }
  EXPECT_EQ(Loads(), 1);
  EXPECT_FALSE(manager->IsAdAvailable());
  EXPECT_EQ(Shows(), 0);
}

TEST_F(AppOpenAdManagerTest, ALoadCallTheSdkRejectsIsLoggedAsAFailedLoad) {
  // The second value makes the load call itself fail instead of reporting a missing ad later; the
  // component has to turn that into an ordinary failed load.
  sdk->ScriptLoads(kUnit, {SimulatedFallbackSdk::LoadOutcome{true, true}});
  Start();
  EXPECT_TRUE(log.Contains(Line("LoadAd", "Failed to load the ad. (reason: The ad request was rejected.)"),
                           Engine::LogLevel::Error));
  EXPECT_FALSE(manager->IsAdAvailable());
}

TEST_F(AppOpenAdManagerTest, AReturnLessThanTwoSecondsAfterTheLastAdCountsAsSafeAndClearsTheFlag) {
  Start();
  ShowFirstAd();
  Run(kShow + kLoadDelay + 0.1);  // closed, and the next ad held
  ASSERT_TRUE(manager->IsAdAvailable());
  AppOpenAdManager::IsSafeExit = false;  // as if the show's own flag had been consumed already
  // About 0.1 s of the show had passed when ShowFirstAd ended; adding 1.2 s and this 0.2 s puts
  // the return near 1.5 s after the show, inside the two-second limit. With the flag cleared by
  // hand, that limit is the only reason left to call the exit safe.
  LeaveAndReturn(0.2);
  ASSERT_LT(host->RealTime() - manager->LatestTimeShowAd(), 2.0);
  EXPECT_TRUE(log.Contains(Line("OnAppStateChanged", "**Too fast to count for resume**")));
  EXPECT_TRUE(log.Contains(Line("OnAppStateChanged", "Player previously exited safely")));
  EXPECT_FALSE(AppOpenAdManager::IsSafeExit);
  EXPECT_EQ(Shows(), 1);
}

TEST_F(AppOpenAdManagerTest, TheNextAdNeedsAnotherFullMinuteAfterTheLastOne) {
  Start();
  ShowFirstAd();
  const double shownAt = manager->LatestTimeShowAd();
  Run(11.0);  // closed, reloaded, and the show's flag cleared
  ASSERT_FALSE(AppOpenAdManager::IsSafeExit);
  // The two returns are checked about 55.6 s and 61.6 s after the last show, one on each side of
  // the 60 s cap. The wait above is needed because a flag still set would block the first return
  // for a different reason and hide the cap.
  RunTo(shownAt + 55.0);
  LeaveAndReturn();
  EXPECT_EQ(Shows(), 1);
  RunTo(shownAt + 61.0);
  LeaveAndReturn();
  EXPECT_EQ(Shows(), 2);
}

TEST_F(AppOpenAdManagerTest, AFailedPresentationDropsTheAdAndLoadsANewOne) {
  // The leading false makes the presentation fail, so the ad is used up without ever being on
  // screen.
  sdk->ScriptShows(kUnit, {SimulatedFallbackSdk::ShowOutcome{false, true, std::nullopt}});
  Start();
  RunTo(kPastCap);
  LeaveAndReturn();
  EXPECT_EQ(Shows(), 1);
  EXPECT_TRUE(log.Contains(Line("HandleAdFailedToPresent",
                                "Failed to present the ad (reason: Internal error: the ad could not be displayed.)")));
  EXPECT_FALSE(manager->IsShowingAd());
  EXPECT_EQ(Loads(), 2);
  Run(kLoadDelay + 0.1);
  EXPECT_TRUE(manager->IsAdAvailable());
}

TEST_F(AppOpenAdManagerTest, PausesAndReturnsBeforeTheStartAreIgnored) {
  manager = host->CreateNode("AdManager")->AddComponent<AppOpenAdManager>();
  // Added, but no frame has started it yet.
  host->NotifyFocus(false);
  EXPECT_FALSE(log.Contains("Application paused"));
  EXPECT_FALSE(manager->FirstOpenChecked());
}

// The flag the ad sets is cleared after its own span of scaled time, which stands still while the
// game is out of focus.
struct ClearCase {
  const char* name;
  bool click;
  double seconds;
};

class AppOpenAdManagerClearTest : public AppOpenAdManagerTest, public ::testing::WithParamInterface<ClearCase> {};

TEST_P(AppOpenAdManagerClearTest, TheFlagClearsAfterItsSpanOfScaledTimeOnly) {
  const ClearCase& c = GetParam();
  Start();
  ShowFirstAd();
  if (c.click) {
    AppOpenAdManager::IsSafeExit = false;  // what remains set is the click's
    sdk->ClickFullScreen(kUnit);
    Run(0.05);
    EXPECT_EQ(analytics.Count(std::string(Events::ClickTotal)), 1);
    EXPECT_TRUE(log.Contains(Line("HandleAdClicked", "Open ad clicked")));
  }
  ASSERT_TRUE(AppOpenAdManager::IsSafeExit);
  host->SetTimeScale(0.0);
  Run(30.0, 0.05);
  EXPECT_TRUE(AppOpenAdManager::IsSafeExit) << "no scaled time has passed";
  host->SetTimeScale(1.0);
  Run(c.seconds - 0.3);
  EXPECT_TRUE(AppOpenAdManager::IsSafeExit);
  Run(0.4);
  EXPECT_FALSE(AppOpenAdManager::IsSafeExit);
}

INSTANTIATE_TEST_SUITE_P(Spans, AppOpenAdManagerClearTest,
                         ::testing::Values(ClearCase{"Shown", false, 10.0}, ClearCase{"Clicked", true, 5.0}),
                         [](const ::testing::TestParamInfo<ClearCase>& param) { return std::string(param.param.name); });

// Records the thread each event is logged on.
class ThreadRecordingAnalytics final : public Platform::Analytics {
 public:
  ThreadRecordingAnalytics() : previous_(Platform::Analytics::SetCurrent(this)) {}
  ~ThreadRecordingAnalytics() override { Platform::Analytics::SetCurrent(previous_); }
  ThreadRecordingAnalytics(const ThreadRecordingAnalytics&) = delete;
  ThreadRecordingAnalytics& operator=(const ThreadRecordingAnalytics&) = delete;
  void LogEvent(const std::string& name, const Parameters& /*parameters*/) override {
    std::lock_guard lock(mutex_);
    threads_.push_back({name, std::this_thread::get_id()});
  }
  std::vector<std::pair<std::string, std::thread::id>> Threads() const {
    std::lock_guard lock(mutex_);
    return threads_;
  }

 private:
  Platform::Analytics* previous_;
  mutable std::mutex mutex_;
  std::vector<std::pair<std::string, std::thread::id>> threads_;
};

TEST_F(AppOpenAdManagerTest, TheSdkCallbacksActOnTheMainThread) {
  ThreadRecordingAnalytics threads;
  Start();
  RunTo(kPastCap);
  host->NotifyFocus(false);
  host->NotifyFocus(true);
  Run(0.2);
  // One event so far, the show itself. The impression event is not logged along with the show,
  // which is why it comes last below, after the click.
  ASSERT_EQ(threads.Threads().size(), 1u);
  EXPECT_TRUE(manager->IsShowingAd());
  sdk->ClickFullScreen(kUnit);
  Run(kShow + 0.1);
  const std::vector<std::pair<std::string, std::thread::id>> logged = threads.Threads();
  ASSERT_EQ(logged.size(), 3u);
  EXPECT_EQ(logged[1].first, std::string(Events::ClickTotal));
  EXPECT_EQ(logged[2].first, std::string(Events::ImpressionTotal));
  for (const auto& [name, thread] : logged) {
    EXPECT_EQ(thread, std::this_thread::get_id()) << name;
    EXPECT_NE(thread, sdk->WorkerId()) << name;
  }
}

TEST_F(AppOpenAdManagerTest, CallbacksAfterTheComponentIsGoneReachNobody) {
  Start();
  ShowFirstAd();
  // Removing the node while the ad is still up leaves the SDK with callbacks to deliver; the close
  // that follows must neither log nor count an impression. The manager pointer is not used after
  // this.
  host->Destroy(manager->GetNode());
  host.Frame();
  Run(kShow + 0.1);
  EXPECT_FALSE(log.Contains("Closed app open ad"));
  EXPECT_EQ(analytics.Count(std::string(Events::ImpressionTotal)), 0);
}

}  // namespace
