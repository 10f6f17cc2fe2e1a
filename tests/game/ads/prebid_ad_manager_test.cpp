/*
 * Checks how the pre-bid adapter starts its SDK, requests bids and passes the answers on to the
 * mediation units. Each test installs a simulated or failing SDK, lets the adapter's Init run
 * against a host clock that the test moves by hand, and then compares the recorded SDK calls, unit
 * calls and log lines. Bid answers come from a real worker thread, so tests that need them first
 * advance the simulated delay and then poll frames until the recording units, the SDK record or
 * the log show the result. The ad settings and the current SDK are process-wide pointers, which
 * the fixture sets before and clears after each test. Anything scripted or changed for a run has
 * to be in place between Start and Init, because Init can send the requests before it returns.
 */
#include "game/ads/prebid_ad_manager.h"

#include "engine/host.h"
#include "engine/node.h"
#include "game/ads/ad_manager.h"
#include "game/ads/ad_manager_settings.h"
#include "game/util/thread_dispatcher.h"
#include "platform/ads/simulated_prebid_sdk.h"
#include "tests/support/capture_log.h"
#include "tests/support/recording_mediation_units.h"
#include "tests/support/test_host.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace Core = FenraStudio::FenraLibs::AdsManager::Core;
using Core::AdManager;
using Core::AdManagerSettings;
using Core::PrebidAdManager;
using Platform::Ads::PrebidSdk;
using Platform::Ads::SimulatedPrebidSdk;
using BidOutcome = SimulatedPrebidSdk::BidOutcome;
using RequestKind = SimulatedPrebidSdk::RequestKind;

// Serves both as the simulated SDK's answer delay and as the time UntilAnswered advances, so the
// two stay in step when the value changes.
constexpr int kBidDelayMs = 100;

// Every id is distinct, with "m-" for the mediation side and "p-" for the pre-bid side, so a
// recorded call shows which setting it was built from. Tests then blank single fields to switch
// one path off.
AdManagerSettings Configured() {
  AdManagerSettings settings;
  settings._mediationAndroidBannerAdUnitId = "m-banner";
  settings._mediationAndroidInterstitialAdUnitId = "m-inter";
  settings._mediationAndroidRewardedAdUnitId = "m-reward";
  settings._prebidAndroidAppId = "p-app";
  settings._prebidAndroidBannerSlotId = "p-banner";
  settings._prebidAndroidVideoInterstitialSlotId = "p-inter";
  settings._prebidAndroidRewardedVideoSlotId = "p-reward";
  return settings;
}

// Ties readiness to the number of IsInitialized calls: with 1 the check made inside Init already
// succeeds, with 3 two checks fail first, and with 0 the SDK stays uninitialised however often it
// is asked.
SimulatedPrebidSdk::Options InitialisedOnCheck(int check) {
  SimulatedPrebidSdk::Options options;
  options.initializeDelayMs = -1;
  options.initializedOnCheck = check;
  options.bidDelayMs = kBidDelayMs;
  return options;
}

// A request as the tests compare them: "kind width x height slot".
std::vector<std::string> Requests(const SimulatedPrebidSdk& sdk) {
  std::vector<std::string> lines;
  for (const auto& request : sdk.Recorded().requests) {
    // Kinds other than Banner are written as "video", so rewarded and interstitial requests can be
    // told apart by their slot alone, as in "video 320x480 p-reward" and "video 320x480 p-inter".
    lines.push_back(std::string(request.kind == RequestKind::Banner ? "banner " : "video ") +
                    std::to_string(request.width) + "x" + std::to_string(request.height) + " " + request.slotId);
  }
  return lines;
}

// Gives the position of the first match, or of the last one when asked. The base of a reverse
// iterator points one past its element, hence the minus one: in {"A", "Send", "Send"} the last
// "Send" has base 3 and gives 2. A search for the last match needs the call to be present; a
// forward search that finds nothing gives the size of the list.
std::size_t IndexOf(const std::vector<std::string>& calls, const std::string& call, bool last = false) {
  const auto found = last ? std::find(calls.rbegin(), calls.rend(), call).base() - 1
                          : std::find(calls.begin(), calls.end(), call);
  return static_cast<std::size_t>(found - calls.begin());
}

class PrebidAdManagerTest : public ::testing::Test {
 protected:
  // Runs after the members are built, so the host already exists when the dispatcher is
  // initialised. The installed pointer refers to the fixture's own settings object, so a test can
  // edit or reassign that object in place without installing it again.
  PrebidAdManagerTest() {
    FenraStudio::FenraLibs::Utilities::ThreadDispatcher::Init();
    AdManager::ADManagerSettings = &settings;
  }
  // The body runs before the members are destroyed, so neither global pointer is left referring to
  // settings or an SDK that has gone.
  ~PrebidAdManagerTest() override {
    AdManager::ADManagerSettings = nullptr;
    PrebidSdk::SetCurrent(nullptr);
  }

  // Installs a simulated SDK and adds the adapter, with the recording units handed in.
  PrebidAdManager& Start(SimulatedPrebidSdk::Options options = InitialisedOnCheck(1)) {
    // Replaces the SDK of an earlier Start in the same test, and its record with it. Looping tests
    // that let requests go out therefore destroy the previous adapter's node first.
    sdk = std::make_unique<SimulatedPrebidSdk>(options);
    PrebidSdk::SetCurrent(sdk.get());
    adapter = host->CreateNode("AdManager")->AddComponent<PrebidAdManager>();
    // Has to come before Init, since bids are delivered through these units. A test that needs the
    // adapter without them passes null after Start.
    adapter->SetMediationUnits(&units);
    return *adapter;
  }

  // Lets the bids requested so far be answered (their delay, then the SDK's worker) and handed to
  // the main thread at a frame's dispatch, until the units have seen `count` calls.
  bool UntilUnitCalls(std::size_t count) {
    // The count covers everything since the last units.Clear(), and more calls than asked for also
    // satisfy it. A loop must therefore clear the units for each case, or the calls of the case
    // before would end the wait at once.
    return UntilAnswered([this, count] { return units.Count() >= count; });
  }
  // Lets the bid delay pass, then runs frames of no time until the condition holds (the SDK's
  // worker answers on its own time); false after a generous wall-clock limit.
  bool UntilAnswered(const std::function<bool()>& condition) {
    // One frame more than the delay, so that the bids are past due rather than exactly on the
    // edge.
    host.Advance(kBidDelayMs / 1000.0 + TestSupport::TestHost::kFrame);
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!condition()) {
      if (std::chrono::steady_clock::now() > giveUp) return false;
      // A frame of zero length runs the dispatcher without moving the simulated clock, so waiting
      // on the worker, however long it takes, cannot bring on another once-a-second SDK check.
      host.Frame(0);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }

  // Members are destroyed in reverse order, so the log, the settings and the units declared before
  // the host outlive it, and with it the adapter that uses them.
  TestSupport::CaptureLog log;
  AdManagerSettings settings = Configured();
  TestSupport::RecordingMediationUnits units;
  TestSupport::TestHost host;
  // Before the host goes: its timing waits on the host's clock.
  std::unique_ptr<SimulatedPrebidSdk> sdk;
  PrebidAdManager* adapter = nullptr;
};

TEST_F(PrebidAdManagerTest, WithoutAnAppIdInitFinishesFalseAtOnceAndNeverStartsTheSdk) {
  settings._prebidAndroidAppId = "";
  Engine::Task<bool> init = Start().Init(true, true);
  ASSERT_TRUE(init.IsCompleted());
  EXPECT_FALSE(init.Get());
  // Three simulated seconds leave room for a delayed start or a later check to show up in the
  // record.
  host.Advance(3);
  EXPECT_TRUE(sdk->Recorded().calls.empty()) << "not initialised, not asked";
  EXPECT_EQ(units.Count(), 0u);
}

TEST_F(PrebidAdManagerTest, WithoutAdSettingsOrAnSdkInitFinishesFalseAndSaysWhy) {
  struct Case {
    const char* name;
    bool settingsInstalled;
    bool sdkInstalled;
    const char* logged;
  };
  const Case cases[] = {
      {"no ad settings", false, true, "PrebidAdManager --> Init() --> no ad settings are installed"},
      {"no pre-bid SDK", true, false, "PrebidAdManager --> Init() --> no pre-bid SDK is installed"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    log.Clear();
    PrebidAdManager& prebid = Start();
    // Taken away after Start, which shows that Init looks up the settings and the SDK when it is
    // called.
    AdManager::ADManagerSettings = c.settingsInstalled ? &settings : nullptr;
    if (!c.sdkInstalled) PrebidSdk::SetCurrent(nullptr);
    Engine::Task<bool> init = prebid.Init(true, true);
    ASSERT_TRUE(init.IsCompleted());
    EXPECT_FALSE(init.Get());
    EXPECT_TRUE(log.Contains(c.logged, Engine::LogLevel::Warning));
    // The fixture still owns the simulated SDK when it is no longer the current one, so its record
    // can be read in both cases.
    EXPECT_TRUE(sdk->Recorded().calls.empty());
    AdManager::ADManagerSettings = &settings;
  }
}

// The order is rewarded, banner, interstitial. A gate or an empty slot drops its own request and
// leaves the others in place; the rewarded request has no gate and depends on its slot alone.
TEST_F(PrebidAdManagerTest, InitStartsTheSdkAndRequestsTheBidsItsGatesAndSlotsAllowInOrder) {
  struct Case {
    const char* name;
    bool initializeBannerView;
    bool initializeInterstitial;
    const char* emptySlot;  // or none
    std::vector<std::string> requests;
  };
  const std::string rewarded = "video 320x480 p-reward";
  const std::string banner = "banner 320x50 p-banner";
  const std::string interstitial = "video 320x480 p-inter";
  const Case cases[] = {
      {"everything", true, true, nullptr, {rewarded, banner, interstitial}},
      {"banners off", false, true, nullptr, {rewarded, interstitial}},
      {"interstitials off", true, false, nullptr, {rewarded, banner}},
      {"both gates off: the rewarded bid still", false, false, nullptr, {rewarded}},
      {"no rewarded slot", true, true, "rewarded", {banner, interstitial}},
      {"no banner slot", true, true, "banner", {rewarded, interstitial}},
      {"no interstitial slot", true, true, "interstitial", {rewarded, banner}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Restores the slot that the previous case may have emptied.
    settings = Configured();
    if (c.emptySlot != nullptr) {
      const std::string empty = c.emptySlot;
      (empty == "rewarded" ? settings._prebidAndroidRewardedVideoSlotId
       : empty == "banner" ? settings._prebidAndroidBannerSlotId
                           : settings._prebidAndroidVideoInterstitialSlotId) = "";
    }
    Engine::Task<bool> init = Start().Init(c.initializeBannerView, c.initializeInterstitial);
    // The requests go out inside Init because the first check succeeds, but the task's result is
    // looked at only after a frame.
    host.Frame();
    ASSERT_TRUE(init.IsCompleted());
    EXPECT_TRUE(init.Get());

    const SimulatedPrebidSdk::Record record = sdk->Recorded();
    EXPECT_EQ(record.initializedWithAppIds, std::vector<std::string>{"p-app"});
    EXPECT_EQ(record.richMediaPolicy, PrebidSdk::RichMediaPolicy::Custom);
    EXPECT_EQ(record.adNetwork, PrebidSdk::AdNetwork::Mediation);
    EXPECT_EQ(record.mraidVersions, (std::vector<std::string>{"1.0", "2.0", "3.0"}));
    EXPECT_EQ(Requests(*sdk), c.requests);
    for (const auto& request : record.requests) EXPECT_EQ(request.sends, 1) << request.slotId;
    EXPECT_FALSE(record.testMode) << "test mode is off in the settings";
    EXPECT_FALSE(record.logging);
    EXPECT_TRUE(log.Contains("PrebidAdManager --> Init() --> Prebid SDK initialized", Engine::LogLevel::Info));
    // Takes the adapter down before the next Start replaces the SDK it was using.
    Engine::Destroy(adapter->GetNode());
    host.Frame();
  }
}

// A failed bid still leads to the same unit calls as a successful one; only the extra parameter
// changes, from prebid_ad_response with the bid to prebid_ad_error with the message. Mediation can
// so fill the slot without a pre-bid.
TEST_F(PrebidAdManagerTest, EachBidOrItsErrorGoesToItsMediationUnitWhichIsThenCreatedOrLoaded) {
  struct Case {
    const char* name;
    BidOutcome rewarded;
    BidOutcome banner;
    BidOutcome interstitial;
    std::vector<std::string> calls;
    std::vector<std::string> logged;
  };
  const Case cases[] = {
      {"all bids arrive",
       BidOutcome::Success("r-bid"),
       BidOutcome::Success("b-bid"),
       BidOutcome::Success("i-bid"),
       {"SetRewardedLocalExtraParameter m-reward prebid_ad_response r-bid", "LoadRewardedAd m-reward",
        "SetBannerLocalExtraParameter m-banner prebid_ad_response b-bid", "CreateBanner m-banner",
        "SetBannerPlacement m-banner MY_BANNER_PLACEMENT",
        "SetInterstitialLocalExtraParameter m-inter prebid_ad_response i-bid", "LoadInterstitial m-inter"},
       {"PrebidAdManager --> RequestRewardedVideo() --> Rewarded video bid received",
        "PrebidAdManager --> RequestBanner() --> Banner bid request succeeded"}},
      {"all bids fail: the units are created and loaded all the same, with the error",
       BidOutcome::Failure(1, "r-err"),
       BidOutcome::Failure(2, "b-err"),
       BidOutcome::Failure(3, "i-err"),
       {"SetRewardedLocalExtraParameter m-reward prebid_ad_error r-err", "LoadRewardedAd m-reward",
        "SetBannerLocalExtraParameter m-banner prebid_ad_error b-err", "CreateBanner m-banner",
        "SetBannerPlacement m-banner MY_BANNER_PLACEMENT",
        "SetInterstitialLocalExtraParameter m-inter prebid_ad_error i-err", "LoadInterstitial m-inter"},
       {"PrebidAdManager --> RequestRewardedVideo() --> Rewarded video bid request failed: r-err",
        "PrebidAdManager --> RequestBanner() --> Banner bid request failed: b-err"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    log.Clear();
    units.Clear();
    PrebidAdManager& prebid = Start();
    // Scripted after Start, which creates the SDK, and before Init, which sends the requests.
    sdk->ScriptBids("p-reward", {c.rewarded});
    sdk->ScriptBids("p-banner", {c.banner});
    sdk->ScriptBids("p-inter", {c.interstitial});
    Engine::Task<bool> init = prebid.Init(true, true);
    // Seven calls in both cases: two for the rewarded unit, three for the banner and two for the
    // interstitial.
    ASSERT_TRUE(UntilUnitCalls(c.calls.size()));
    EXPECT_EQ(units.Lines(), c.calls);
    for (const auto& call : units.Calls()) {
      // The position is not part of the recorded line, so the comparison above does not cover it.
      if (call.operation == "CreateBanner") {
        EXPECT_EQ(call.position, Platform::Ads::MediationBannerPosition::BottomCenter);
      }
    }
    for (const std::string& line : c.logged) EXPECT_TRUE(log.Contains(line)) << line;
    Engine::Destroy(adapter->GetNode());
    host.Frame();
  }
}

TEST_F(PrebidAdManagerTest, WithoutARewardedSlotTheMediationRewardedUnitIsNeverLoaded) {
  settings._prebidAndroidRewardedVideoSlotId = "";
  PrebidAdManager& prebid = Start();
  Engine::Task<bool> init = prebid.Init(true, true);
  // Three banner calls and two interstitial calls; once they are in, no bid from Init is
  // outstanding.
  ASSERT_TRUE(UntilUnitCalls(5));
  // Both direct ways to the rewarded unit are tried as well, and the empty slot must stop each of
  // them.
  prebid.RequestRewardedVideo();
  prebid.LoadMediationRewardedAd();
  host.Advance(1);
  EXPECT_EQ(units.CountOf("LoadRewardedAd"), 0u);
  EXPECT_EQ(units.CountOf("SetRewardedLocalExtraParameter"), 0u);
  EXPECT_EQ(Requests(*sdk), (std::vector<std::string>{"banner 320x50 p-banner", "video 320x480 p-inter"}));
}

TEST_F(PrebidAdManagerTest, InTestModeTheSdksTestModeAndLoggingComeOnlyAfterTheBidRequestsWereSent) {
  settings._isPrebidTestModeActive = true;
  PrebidAdManager& prebid = Start(InitialisedOnCheck(2));
  Engine::Task<bool> init = prebid.Init(true, true);
  EXPECT_FALSE(sdk->Recorded().testMode) << "not while the SDK is not initialised";
  // The first check, inside Init, fails and the second comes a second later, so 1.05 seconds is
  // just past the moment the requests go out.
  host.Advance(1.05);
  const SimulatedPrebidSdk::Record record = sdk->Recorded();
  EXPECT_TRUE(record.testMode);
  EXPECT_TRUE(record.logging);
  ASSERT_EQ(std::count(record.calls.begin(), record.calls.end(), "Send"), 3);
  // Comparing with the last Send rather than the first proves that all three requests went out
  // before either switch was turned on.
  const std::size_t lastSend = IndexOf(record.calls, "Send", true);
  EXPECT_GT(IndexOf(record.calls, "SetTestMode"), lastSend);
  EXPECT_GT(IndexOf(record.calls, "EnableLogging"), lastSend);
}

TEST_F(PrebidAdManagerTest, AnSdkInitialisedOnTheThirdCheckGetsItsBidRequestsAboutTwoSecondsAfterInit) {
  PrebidAdManager& prebid = Start(InitialisedOnCheck(3));
  Engine::Task<bool> init = prebid.Init(true, true);
  EXPECT_EQ(sdk->Recorded().initializedChecks, 1) << "the first check comes at once";
  // Checks fall at about 0, 1 and 2 seconds. Stopping at 1.95 sees two of them, and the further
  // 0.1 reaches 2.05 and so the third.
  host.Advance(1.95);
  EXPECT_EQ(sdk->Recorded().initializedChecks, 2) << "then one a second";
  EXPECT_TRUE(sdk->Recorded().requests.empty());
  EXPECT_FALSE(init.IsCompleted());
  host.Advance(0.1);
  EXPECT_EQ(sdk->Recorded().initializedChecks, 3);
  EXPECT_EQ(sdk->Recorded().requests.size(), 3u);
  host.Frame();
  ASSERT_TRUE(init.IsCompleted());
  EXPECT_TRUE(init.Get());
}

TEST_F(PrebidAdManagerTest, TheChecksRunOnRealTimeWhileTheGameIsPaused) {
  PrebidAdManager& prebid = Start(InitialisedOnCheck(2));
  // A wait on scaled game time would stand still at scale 0, and the second check would not come.
  host->SetTimeScale(0);
  Engine::Task<bool> init = prebid.Init(true, true);
  host.Advance(1.05);
  EXPECT_EQ(sdk->Recorded().requests.size(), 3u);
}

TEST_F(PrebidAdManagerTest, AnSdkThatNeverInitialisesIsAskedOnceASecondAndGetsNoBidRequest) {
  PrebidAdManager& prebid = Start(InitialisedOnCheck(0));
  Engine::Task<bool> init = prebid.Init(true, true);
  host.Advance(10.01);
  // Checks at 0, 1, 2 and so on up to 10 seconds make eleven; the extra hundredth lets the last
  // one fall inside the advance.
  EXPECT_EQ(sdk->Recorded().initializedChecks, 11);
  EXPECT_TRUE(sdk->Recorded().requests.empty());
  EXPECT_FALSE(init.IsCompleted());
}

TEST_F(PrebidAdManagerTest, TheBidsAreRequestedOnceASecondInitStartsNothingAndGivesTheSameResult) {
  PrebidAdManager& prebid = Start(InitialisedOnCheck(2));
  Engine::Task<bool> first = prebid.Init(true, true);
  // Made while the first Init is still waiting for the SDK. If its gates were taken over, only the
  // rewarded request would be sent, not the three expected below.
  Engine::Task<bool> second = prebid.Init(false, false);
  host.Advance(1.05);
  // Made after the requests went out, so a repeated call is covered both during and after the
  // start-up. The following three seconds would reveal further checks or requests.
  Engine::Task<bool> third = prebid.Init(true, true);
  host.Advance(3);
  const SimulatedPrebidSdk::Record record = sdk->Recorded();
  EXPECT_EQ(record.initializedWithAppIds.size(), 1u);
  EXPECT_EQ(record.initializedChecks, 2);
  EXPECT_EQ(record.requests.size(), 3u) << "the first call's gates hold";
  for (Engine::Task<bool>* init : {&first, &second, &third}) {
    ASSERT_TRUE(init->IsCompleted());
    EXPECT_TRUE(init->Get());
  }
}

TEST_F(PrebidAdManagerTest, AnotherRewardedOrInterstitialRequestOnlyLoadsTheMediationUnitAgain) {
  PrebidAdManager& prebid = Start();
  Engine::Task<bool> init = prebid.Init(false, true);
  // With banners off, two rewarded calls and two interstitial calls are due. Waiting for them
  // means both first bids are answered before the units are asked again.
  ASSERT_TRUE(UntilUnitCalls(4));
  units.Clear();
  prebid.RequestRewardedVideo();
  prebid.RequestVideoInterstitial();
  // Checked without running a frame, so the repeated requests must reach the units directly within
  // the call.
  EXPECT_EQ(units.Lines(), (std::vector<std::string>{"LoadRewardedAd m-reward", "LoadInterstitial m-inter"}));
  EXPECT_EQ(sdk->Recorded().requests.size(), 2u) << "no second bid";
}

TEST_F(PrebidAdManagerTest, ANewBannerRequestReleasesTheFetchManagerOfTheOneBefore) {
  PrebidAdManager& prebid = Start();
  // The outcomes are used in request order: the banner request made by Init would be answered
  // "old", the direct one after it "new".
  sdk->ScriptBids("p-banner", {BidOutcome::Success("old"), BidOutcome::Success("new")});
  Engine::Task<bool> init = prebid.Init(true, false);
  // Sent before any time has passed, so the first banner request is still unanswered when it is
  // replaced. The record then holds the rewarded request at 0, the old banner at 1 and the new one
  // at 2.
  prebid.RequestBanner();
  const SimulatedPrebidSdk::Record record = sdk->Recorded();
  ASSERT_EQ(record.requests.size(), 3u);
  EXPECT_TRUE(record.requests[1].fetchManagerReleased);
  EXPECT_FALSE(record.requests[2].fetchManagerReleased);
  // The rewarded bid, then only the new banner's: the released request answers nothing.
  ASSERT_TRUE(UntilUnitCalls(5));
  EXPECT_EQ(units.CountOf("CreateBanner"), 1u);
  // Calls 0 and 1 belong to the rewarded unit, so call 2 is the banner's extra parameter, which
  // carries the bid.
  EXPECT_EQ(units.Calls()[2].value, "new");
}

TEST_F(PrebidAdManagerTest, TheSdksCallbacksComeOnItsWorkerAndReachTheMediationUnitsOnTheMainThread) {
  PrebidAdManager& prebid = Start();
  Engine::Task<bool> init = prebid.Init(true, true);
  ASSERT_TRUE(UntilUnitCalls(7));
  // Makes sure the simulated SDK really answers from another thread; without that, the thread
  // comparison below would prove nothing.
  ASSERT_NE(sdk->WorkerId(), std::this_thread::get_id());
  for (const auto& call : units.Calls()) EXPECT_EQ(call.thread, std::this_thread::get_id()) << call.Line();
}

TEST_F(PrebidAdManagerTest, BidsOnTheirWayToTheMainThreadWhenTheAdapterGoesAreDropped) {
  PrebidAdManager& prebid = Start();
  Engine::Task<bool> init = prebid.Init(true, true);
  // Hold the dispatcher back so that the worker's answers wait in its queue.
  auto* dispatcher = FenraStudio::FenraLibs::Utilities::ThreadDispatcher::Instance();
  dispatcher->SetEnabled(false);
  // Waits on the SDK's own count of answers, because the units see nothing while the dispatcher is
  // disabled.
  ASSERT_TRUE(UntilAnswered([this] { return sdk->Recorded().answered == 3; }));
  Engine::Destroy(prebid.GetNode());
  host.Frame();
  // The queued answers are let through only once the adapter has gone. They must then neither
  // reach the units nor log an error.
  dispatcher->SetEnabled(true);
  host.Frames(2);
  EXPECT_EQ(units.Count(), 0u);
  EXPECT_EQ(log.CountErrors(), 0);
}

TEST_F(PrebidAdManagerTest, AnAdapterThatGoesWhileTheSdkStartsEndsInitWithFalse) {
  PrebidAdManager& prebid = Start(InitialisedOnCheck(3));
  Engine::Task<bool> init = prebid.Init(true, true);
  // Half a second lies between the first and second checks, so the adapter goes while Init is
  // waiting.
  host.Advance(0.5);
  Engine::Destroy(prebid.GetNode());
  host.Frames(2);
  ASSERT_TRUE(init.IsCompleted());
  EXPECT_FALSE(init.Get());
  // Runs past the two-second mark where the third check would have found the SDK initialised, to
  // show that the polling ended with the adapter.
  host.Advance(3);
  EXPECT_TRUE(sdk->Recorded().requests.empty());
}

TEST_F(PrebidAdManagerTest, ABidForAnUnconfiguredMediationUnitOrWithoutTheUnitsIsLoggedAndDropped) {
  struct Case {
    const char* name;
    bool unitsSet;
    const char* logged;
  };
  const Case cases[] = {
      {"no mediation banner unit", true, "PrebidAdManager --> RequestBanner() --> MediationBannerAdUnitId is : "},
      {"no mediation units", false, "PrebidAdManager --> RequestBanner() --> the mediation units are not set"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    log.Clear();
    units.Clear();
    // Brings back the mediation banner id that the first case clears; otherwise the second case
    // would not test missing units alone.
    settings = Configured();
    if (c.unitsSet) settings._mediationAndroidBannerAdUnitId = "";
    // With the other two slots empty, the banner bid is the only one requested, so the warning
    // waited for comes from its path.
    settings._prebidAndroidRewardedVideoSlotId = "";
    settings._prebidAndroidVideoInterstitialSlotId = "";
    PrebidAdManager& prebid = Start();
    if (!c.unitsSet) prebid.SetMediationUnits(nullptr);
    Engine::Task<bool> init = prebid.Init(true, true);
    // The log is the thing to wait on here, since a dropped bid leaves no unit call to count.
    EXPECT_TRUE(UntilAnswered([&] { return log.Contains(c.logged, Engine::LogLevel::Warning); }));
    EXPECT_EQ(units.CountOf("SetBannerLocalExtraParameter"), 0u);
    EXPECT_EQ(units.CountOf("CreateBanner"), 0u);
    Engine::Destroy(adapter->GetNode());
    host.Frame();
  }
}

// An SDK that starts at once and fails to build any bid request.
class FailingRequestsSdk final : public PrebidSdk {
 public:
  void Initialize(const std::string&) override {}
  // Being ready at the first check takes Init straight on to the requests, where the factory
  // methods throw.
  bool IsInitialized() override { return true; }
  void SetRichMediaPolicy(RichMediaPolicy) override {}
  void SetAdNetwork(AdNetwork) override {}
  void SetMraidVersions(const std::vector<std::string>&) override {}
  void SetTestMode(bool) override {}
  void EnableLogging(bool) override {}
  std::unique_ptr<BannerBidRequest> NewBannerBidRequest(int, int, const std::string&) override {
    throw std::runtime_error("banner request broke");
  }
  std::unique_ptr<BidRequest> NewVideoBidRequest(int, int, const std::string&) override {
    throw std::runtime_error("video request broke");
  }
};

TEST_F(PrebidAdManagerTest, ARequestThatCannotBeBuiltIsLoggedAsAnErrorAndTheOthersStillGo) {
  PrebidAdManager& prebid = Start();
  FailingRequestsSdk failing;
  // Start installs a simulated SDK, so the failing one has to replace it afterwards and before
  // Init.
  PrebidSdk::SetCurrent(&failing);
  Engine::Task<bool> init = prebid.Init(true, true);
  host.Frame();
  ASSERT_TRUE(init.IsCompleted());
  EXPECT_TRUE(init.Get()) << "the start-up itself went through";
  // One error for each of the rewarded, banner and interstitial requests, so an exception in one
  // does not keep the next from being tried. Rewarded and interstitial fail in the same factory
  // method with the same text, and only the method name in the log line tells them apart.
  EXPECT_EQ(log.CountErrors(), 3);
  for (const char* line : {"PrebidAdManager --> RequestRewardedVideo() --> video request broke",
                           "PrebidAdManager --> RequestBanner() --> banner request broke",
                           "PrebidAdManager --> RequestVideoInterstitial() --> video request broke"}) {
    EXPECT_TRUE(log.Contains(line, Engine::LogLevel::Error)) << line;
  }
  // The failing SDK is a local that ends with the test body, before the fixture's destructor
  // clears the pointer.
  PrebidSdk::SetCurrent(nullptr);
}

}  // namespace
