/*
 * Drives the simulated bidding SDK through the PrebidSdk interface, mostly on a host whose clock
 * the tests advance by hand, and reads back what the simulator recorded. Answers to a request come
 * on the simulator's worker thread, so a test first advances the host past the bid delay and then
 * waits on a probe before it compares anything. Callbacks have to be registered before the send
 * they are meant to hear. The settings test needs no clock: it makes its own settings the current
 * ones for one call and checks the options built from them.
 */
#include "platform/ads/simulated_prebid_sdk.h"

#include "engine/settings.h"
#include "tests/platform/completion_probe.h"
#include "tests/support/capture_log.h"
#include "tests/support/test_host.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using Platform::Ads::PrebidSdk;
using Platform::Ads::SimulatedPrebidSdk;
using PlatformTests::CompletionProbe;
using BidOutcome = SimulatedPrebidSdk::BidOutcome;
using RequestKind = SimulatedPrebidSdk::RequestKind;

// One answer as a test compares it: "bid <text>" or "error <code> <message>".
using Answers = CompletionProbe<std::string>;

// Both outcomes land in one list, so a test can compare the whole sequence in order of arrival; a
// failure with code 3 and "no demand" becomes "error 3 no demand". The callbacks hold the probe by
// reference, so it has to outlive any answer the request can still give.
void Listen(PrebidSdk::BidRequest& request, Answers& answers) {
  request.AddSuccessCallback([&answers](const PrebidSdk::BidResponse& response) { answers.Add("bid " + response.text); });
  request.AddFailureCallback([&answers](const PrebidSdk::BidError& error) {
    answers.Add("error " + std::to_string(error.code) + " " + error.message);
  });
}

// The delays are in milliseconds while the host is advanced in seconds, so a bid delay of 200 has
// passed after Advance(0.25). The cases use -1 to rule out initialising by time and 0 to rule out
// initialising by a scripted check.
SimulatedPrebidSdk::Options Timed(int initializeDelayMs, int initializedOnCheck, int bidDelayMs = 200) {
  SimulatedPrebidSdk::Options options;
  options.initializeDelayMs = initializeDelayMs;
  options.initializedOnCheck = initializedOnCheck;
  options.bidDelayMs = bidDelayMs;
  return options;
}

TEST(SimulatedPrebidSdkTest, ReportsItselfInitialisedAfterTheDelayOrOnTheScriptedCheck) {
  struct Case {
    const char* name;
    int initializeDelayMs;
    int initializedOnCheck;
    // Real seconds to advance before each check, and what each check answers.
    std::vector<double> advanceBefore;
    // Must be as long as advanceBefore, since the loop runs over this list and indexes the other
    // with the same position.
    std::vector<bool> answers;
  };
  // By time, the checks fall at 0, 0.25 and 0.35 s against a delay of 0.3 s, so the third is the
  // first to say true. Where both triggers are set, the earlier one decides: the second check
  // answers true with no time passed although the delay is 10 s, and 0.2 s gets past a 100 ms
  // delay long before a fifth check. Once true, the answer stays true, as the fourth check of the
  // second case shows.
  const Case cases[] = {
      {"by time", 300, 0, {0, 0.25, 0.1}, {false, false, true}},
      {"on the third check", -1, 3, {0, 5, 5, 0}, {false, false, true, true}},
      {"the check comes before the delay", 10'000, 2, {0, 0}, {false, true}},
      {"the delay comes before the check", 100, 5, {0, 0.2}, {false, true}},
      {"never", -1, 0, {0, 30, 30}, {false, false, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh host and simulator for each case start the clock and the count of checks anew.
    TestSupport::TestHost host;
    SimulatedPrebidSdk sdk(Timed(c.initializeDelayMs, c.initializedOnCheck));
    // This check must not use up one of the scripted ones: with initializedOnCheck at 3, counting
    // it would turn the second check after Initialize true instead of the third.
    EXPECT_FALSE(sdk.IsInitialized()) << "not before Initialize";
    sdk.Initialize("app-1");
    for (std::size_t i = 0; i < c.answers.size(); ++i) {
      host.Advance(c.advanceBefore[i]);
      EXPECT_EQ(sdk.IsInitialized(), c.answers[i]) << "check " << i + 1;
    }
    const SimulatedPrebidSdk::Record record = sdk.Recorded();
    EXPECT_EQ(record.initializedChecks, static_cast<int>(c.answers.size())) << "a check before Initialize does not count";
    EXPECT_EQ(record.initializedWithAppIds, std::vector<std::string>{"app-1"});
  }
}

TEST(SimulatedPrebidSdkTest, AnswersEachSendWithTheSlotsScriptedOutcomesThenTheDefaultOnItsWorker) {
  struct Case {
    const char* name;
    BidOutcome defaultOutcome;
    std::vector<BidOutcome> scripted;
    std::vector<std::string> answers;
  };
  // In the first case two sends use up the script in its order and the third falls back to the
  // default. A default success without a text gives a made-up one whose number is 1 even though
  // this is the third send, so it does not count sends. A default that has its own text repeats it
  // unchanged.
  const Case cases[] = {
      {"scripted then default",
       BidOutcome::Success(),
       {BidOutcome::Failure(3, "no demand"), BidOutcome::Success("bid-a")},
       {"error 3 no demand", "bid bid-a", "bid simulated-bid-1"}},
      {"default failure", BidOutcome::Failure(204, "No bid"), {}, {"error 204 No bid", "error 204 No bid"}},
      {"default success with a text", BidOutcome::Success("same"), {}, {"bid same", "bid same"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestSupport::TestHost host;
    SimulatedPrebidSdk::Options options = Timed(0, 0, 200);
    options.defaultOutcome = c.defaultOutcome;
    SimulatedPrebidSdk sdk(options);
    sdk.ScriptBids("slot-a", c.scripted);
    // Were the scripts not kept apart by slot, "error 9 not this slot" would turn up among the
    // answers of slot-a.
    sdk.ScriptBids("slot-other", {BidOutcome::Failure(9, "not this slot")});
    const std::unique_ptr<PrebidSdk::BidRequest> request = sdk.NewVideoBidRequest(320, 480, "slot-a");
    Answers answers;
    Listen(*request, answers);
    for (std::size_t i = 0; i < c.answers.size(); ++i) {
      request->Send();
      // 0.15 s is short of the 200 ms delay, so only the i answers of the earlier sends are there.
      host.Advance(0.15);
      EXPECT_EQ(answers.Count(), i) << "nothing before the bid delay has passed";
      // Brings the time since the send to 0.25 s, past the delay. The worker delivers on its own
      // thread, so the answer is waited for rather than counted at once.
      host.Advance(0.1);
      ASSERT_TRUE(answers.WaitFor(i + 1));
    }
    EXPECT_EQ(answers.Values(), c.answers);
    for (const std::thread::id thread : answers.Threads()) EXPECT_EQ(thread, sdk.WorkerId());
    // Without this, the loop above would also pass for a simulator that answered on the test's own
    // thread and named it as the worker.
    EXPECT_NE(sdk.WorkerId(), std::this_thread::get_id());
  }
}

TEST(SimulatedPrebidSdkTest, RecordsWhatTheAppSetAndEveryRequestInCallOrder) {
  TestSupport::TestHost host;
  SimulatedPrebidSdk sdk(Timed(0, 0));
  sdk.Initialize("app-7");
  sdk.SetRichMediaPolicy(PrebidSdk::RichMediaPolicy::Custom);
  sdk.SetAdNetwork(PrebidSdk::AdNetwork::Mediation);
  sdk.SetMraidVersions({"1.0", "2.0"});
  const auto banner = sdk.NewBannerBidRequest(320, 50, "slot-banner");
  const auto video = sdk.NewVideoBidRequest(300, 250, "slot-video");
  // Sending the second request and releasing the first shows that each call is noted on its own
  // entry: requests[1] has one send and requests[0] none, and only requests[0] is released.
  video->Send();
  banner->ReleaseFetchManager();
  sdk.SetTestMode(true);
  sdk.EnableLogging(true);

  const SimulatedPrebidSdk::Record record = sdk.Recorded();
  EXPECT_EQ(record.richMediaPolicy, PrebidSdk::RichMediaPolicy::Custom);
  EXPECT_EQ(record.adNetwork, PrebidSdk::AdNetwork::Mediation);
  EXPECT_EQ(record.mraidVersions, (std::vector<std::string>{"1.0", "2.0"}));
  EXPECT_TRUE(record.testMode);
  EXPECT_TRUE(record.logging);
  // An assertion that ends the test, because the checks below index both entries.
  ASSERT_EQ(record.requests.size(), 2u);
  EXPECT_EQ(record.requests[0].kind, RequestKind::Banner);
  EXPECT_EQ(record.requests[0].width, 320);
  EXPECT_EQ(record.requests[0].height, 50);
  EXPECT_EQ(record.requests[0].slotId, "slot-banner");
  EXPECT_EQ(record.requests[0].sends, 0);
  EXPECT_TRUE(record.requests[0].fetchManagerReleased);
  EXPECT_EQ(record.requests[1].kind, RequestKind::Video);
  EXPECT_EQ(record.requests[1].width, 300);
  EXPECT_EQ(record.requests[1].height, 250);
  EXPECT_EQ(record.requests[1].sends, 1);
  EXPECT_FALSE(record.requests[1].fetchManagerReleased);
  // Calls on the requests share one list with calls on the SDK, so Send and ReleaseFetchManager
  // stand between the creation of the requests and SetTestMode.
  EXPECT_EQ(record.calls, (std::vector<std::string>{"Initialize", "SetRichMediaPolicy", "SetAdNetwork",
                                                    "SetMraidVersions", "NewBannerBidRequest", "NewVideoBidRequest",
                                                    "Send", "ReleaseFetchManager", "SetTestMode", "EnableLogging"}));
}

TEST(SimulatedPrebidSdkTest, ARequestReleasedOrDestroyedBeforeItsAnswerHearsNothing) {
  enum class Gone { Released, Destroyed };
  for (const Gone gone : {Gone::Released, Gone::Destroyed}) {
    SCOPED_TRACE(gone == Gone::Released ? "released" : "destroyed");
    TestSupport::TestHost host;
    SimulatedPrebidSdk sdk(Timed(0, 0, 100));
    std::unique_ptr<PrebidSdk::BannerBidRequest> early = sdk.NewBannerBidRequest(320, 50, "slot");
    const std::unique_ptr<PrebidSdk::BannerBidRequest> later = sdk.NewBannerBidRequest(320, 50, "slot");
    Answers earlyAnswers;
    Answers laterAnswers;
    Listen(*early, earlyAnswers);
    Listen(*later, laterAnswers);
    // The early request has to be sent first, so that the answer to the later one can serve as a
    // marker. Sent the other way round, a count of zero for the early one could just mean that its
    // answer had not come yet.
    early->Send();
    later->Send();
    if (gone == Gone::Released) {
      early->ReleaseFetchManager();
    } else {
      early.reset();
    }
    host.Advance(0.2);
    // Both answers fall due together and the worker runs them in the order sent: once the later
    // one has come, the early one has been dropped.
    ASSERT_TRUE(laterAnswers.WaitFor(1));
    EXPECT_EQ(earlyAnswers.Count(), 0u);
  }
}

TEST(SimulatedPrebidSdkTest, DestroyingTheSdkDropsTheAnswersStillToComeAndARequestOutlivingItSendsNothing) {
  TestSupport::TestHost host;
  Answers answers;
  // Declared outside the block so that the request outlives the SDK that made it.
  std::unique_ptr<PrebidSdk::BidRequest> request;
  {
    SimulatedPrebidSdk sdk(Timed(0, 0, 100));
    request = sdk.NewVideoBidRequest(320, 480, "slot");
    Listen(*request, answers);
    // The clock does not move before the block ends, so this answer is still pending when the SDK
    // is destroyed.
    request->Send();
  }
  request->Send();
  // Well past the 100 ms delay, so an answer left over from either send would have fallen due.
  host.Advance(0.5);
  request.reset();
  EXPECT_EQ(answers.Count(), 0u) << "the worker is joined with the SDK: nothing can answer any more";
}

TEST(SimulatedPrebidSdkTest, OptionsComeFromTheSettings) {
  struct Case {
    const char* outcome;
    bool succeeds;
    bool warns;
  };
  // An unknown word such as "maybe" falls back to success and logs a warning that names the
  // setting.
  const Case cases[] = {{"success", true, false}, {"failure", false, false}, {"maybe", true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.outcome);
    TestSupport::CaptureLog log;
    Engine::Settings settings;
    settings.Set("simulatedAdPrebidInitializeDelayMs", 40);
    settings.Set("simulatedAdPrebidBidDelayMs", 70);
    settings.Set("simulatedAdPrebidBidOutcome", c.outcome);
    // The settings are a local of this pass, so the previous ones are put back right after the
    // options are read and no pointer to a destroyed object stays current.
    const Engine::Settings* previous = Engine::Settings::SetCurrent(&settings);
    const SimulatedPrebidSdk::Options options = SimulatedPrebidSdk::OptionsFromSettings();
    Engine::Settings::SetCurrent(previous);
    EXPECT_EQ(options.initializeDelayMs, 40);
    // No setting was given for this one, so it stays at 0 and only the delay decides.
    EXPECT_EQ(options.initializedOnCheck, 0);
    EXPECT_EQ(options.bidDelayMs, 70);
    EXPECT_EQ(options.defaultOutcome.succeeds, c.succeeds);
    EXPECT_EQ(log.Contains("simulatedAdPrebidBidOutcome", Engine::LogLevel::Warning), c.warns);
  }
}

}  // namespace
