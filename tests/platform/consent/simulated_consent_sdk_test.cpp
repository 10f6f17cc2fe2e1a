/*
 * Runs the simulated consent SDK through its configured outcomes, first on its own and then with
 * forms on a host's nodes. Completions come on the simulator's worker thread, so each call is
 * given a probe, and the status is read only after the probe has its value. Forms show on the main
 * thread instead, so the form tests run a frame between asking for a form and tapping it. A form
 * exists only after an update has given a status that has one.
 */
#include "platform/consent/simulated_consent_sdk.h"

#include "engine/host.h"
#include "engine/node.h"
#include "engine/settings.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "platform/consent/node_consent_form.h"
#include "tests/platform/completion_probe.h"
#include "tests/support/capture_log.h"
#include "tests/support/test_host.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>

namespace {

using Platform::ConsentStatus;
using Platform::NodeConsentForm;
using Platform::SimulatedConsentSdk;
using Outcome = SimulatedConsentSdk::Outcome;
using Error = std::optional<std::string>;
using PlatformTests::CompletionProbe;

// An empty error means success. The completion holds the probe by reference, so the probe must
// live until the completion has run or the simulator has dropped it.
Platform::ConsentSdk::Completion Into(CompletionProbe<Error>& probe) {
  return [&probe](Error error) { probe.Add(std::move(error)); };
}

SimulatedConsentSdk::Options Configured(Outcome outcome, int delayMs = 0) {
  SimulatedConsentSdk::Options options;
  options.outcome = outcome;
  options.delayMs = delayMs;
  return options;
}

TEST(SimulatedConsentSdkTest, AnUpdateGivesTheConfiguredOutcomeOnTheWorkerThread) {
  const struct {
    Outcome outcome;
    Error error;
    ConsentStatus status;
    // The two flags are independent: Obtained allows ads and still has a form, Required has a form
    // but allows no ads yet, and NotRequired is the reverse of that.
    bool canRequestAds;
    bool formAvailable;
  } cases[] = {
      {Outcome::NotRequired, std::nullopt, ConsentStatus::NotRequired, true, false},
      {Outcome::Obtained, std::nullopt, ConsentStatus::Obtained, true, true},
      {Outcome::Required, std::nullopt, ConsentStatus::Required, false, true},
      {Outcome::Failed, SimulatedConsentSdk::kFailureMessage, ConsentStatus::Unknown, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.outcome));
    SimulatedConsentSdk sdk(Configured(c.outcome));
    EXPECT_EQ(sdk.ConsentStatus(), ConsentStatus::Unknown);
    EXPECT_FALSE(sdk.CanRequestAds());
    CompletionProbe<Error> probe;
    Platform::ConsentRequestParameters parameters;
    parameters.consentDebugSettings.debugGeography = Platform::ConsentDebugGeography::EEA;
    sdk.RequestConsentInfoUpdate(parameters, Into(probe));
    // Blocks until the completion has run, so the status and flags below are read after the update
    // took effect.
    EXPECT_EQ(probe.WaitValue(), c.error);
    EXPECT_EQ(probe.Threads().at(0), sdk.WorkerId());
    EXPECT_NE(sdk.WorkerId(), std::this_thread::get_id());
    EXPECT_EQ(sdk.ConsentStatus(), c.status);
    EXPECT_EQ(sdk.CanRequestAds(), c.canRequestAds);
    EXPECT_EQ(sdk.IsConsentFormAvailable(), c.formAvailable);
    EXPECT_EQ(sdk.LastParameters(), parameters);
  }
}

TEST(SimulatedConsentSdkTest, NeverAnswersWhenConfiguredSo) {
  CompletionProbe<Error> probe;
  // Counts the copies of the completion that are still alive: the lambda captures one, so the
  // count is back at 1 only when the simulator keeps no copy.
  auto token = std::make_shared<int>(0);
  {
    SimulatedConsentSdk sdk(Configured(Outcome::Never));
    sdk.RequestConsentInfoUpdate({}, [&probe, token](Error error) { probe.Add(std::move(error)); });
    // Not held for later either: the completion is gone once the call returns.
    EXPECT_EQ(token.use_count(), 1);
  }
  // Read after the simulator is destroyed, when no late answer can come any more.
  EXPECT_EQ(probe.Count(), 0u);
}

TEST(SimulatedConsentSdkTest, AnUpdateComesNoSoonerThanTheDelayAndDestructionDropsOneNotYetGiven) {
  {
    SimulatedConsentSdk sdk(Configured(Outcome::Obtained, 20));
    CompletionProbe<Error> probe;
    // Taken before the call, so the measured span includes the whole delay; a later start could
    // measure less than 20 ms in a correct run. This test uses real time, as there is no host
    // clock here.
    const auto asked = std::chrono::steady_clock::now();
    sdk.RequestConsentInfoUpdate({}, [&probe, asked](Error error) {
      // Checked inside the completion, so it measures when the answer came and not when the
      // waiting test woke up.
      EXPECT_GE(std::chrono::steady_clock::now() - asked, std::chrono::milliseconds(20));
      probe.Add(std::move(error));
    });
    EXPECT_TRUE(probe.WaitFor(1));
  }
  CompletionProbe<Error> dropped;
  {
    SimulatedConsentSdk sdk(Configured(Outcome::Obtained, 60'000));
    sdk.RequestConsentInfoUpdate({}, Into(dropped));
  }  // returns at once instead of waiting a minute
  EXPECT_EQ(dropped.Count(), 0u);
}

TEST(SimulatedConsentSdkTest, OutcomeAndDelayComeFromTheSettings) {
  struct Case {
    std::optional<std::string> outcome;
    std::optional<int> delayMs;
    Outcome expectedOutcome;
    int expectedDelay;
    bool warns;
  };
  // A negative delay becomes 0 without a warning, as -3 shows. Outcome names are matched by exact
  // case, so "Obtained" falls back to NotRequired and warns, while an unset outcome gives the same
  // result silently.
  const Case cases[] = {
      {std::nullopt, std::nullopt, Outcome::NotRequired, 0, false},
      {"obtained", 15, Outcome::Obtained, 15, false},
      {"required", 0, Outcome::Required, 0, false},
      {"failed", 0, Outcome::Failed, 0, false},
      {"never", 5, Outcome::Never, 5, false},
      {"notRequired", -3, Outcome::NotRequired, 0, false},
      {"Obtained", std::nullopt, Outcome::NotRequired, 0, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.outcome.value_or("(unset)"));
    TestSupport::CaptureLog log;
    Engine::Settings settings;
    if (c.outcome) settings.Set("consentOutcome", *c.outcome);
    if (c.delayMs) settings.Set("consentDelayMs", *c.delayMs);
    const Engine::Settings* previous = Engine::Settings::SetCurrent(&settings);
    // The options are read during construction, so the settings need to be current only around
    // this line.
    SimulatedConsentSdk sdk;
    Engine::Settings::SetCurrent(previous);
    EXPECT_EQ(sdk.ConfiguredOptions().outcome, c.expectedOutcome);
    EXPECT_EQ(sdk.ConfiguredOptions().delayMs, c.expectedDelay);
    EXPECT_EQ(log.Contains("consentOutcome", Engine::LogLevel::Warning), c.warns);
  }
}

// The simulator with its forms on a host's nodes, on a manual clock; the completions come on the
// worker thread, which the test waits for.
class SimulatedConsentFormTest : public ::testing::Test {
 protected:
  explicit SimulatedConsentFormTest(Outcome outcome = Outcome::Required) : sdk_(Configured(outcome)) {
    sdk_.SetFormScreen(&form_);
  }
  ~SimulatedConsentFormTest() override { sdk_.SetFormScreen(nullptr); }

  // Waits for the completion before returning, because it refers to the local probe. A failed
  // assertion ends only this method and not the test that called it.
  void Update() {
    CompletionProbe<Error> updated;
    sdk_.RequestConsentInfoUpdate({}, Into(updated));
    ASSERT_TRUE(updated.WaitFor(1));
  }
  // Taps the node at the path, as a player would.
  void Tap(const std::string& path) {
    Engine::Node* node = host_->Find(path);
    ASSERT_NE(node, nullptr) << path;
    const Engine::Vector2 point = node->GetComponent<Engine::UI::RectTransform>()->WorldRect().Center();
    // An empty result means the tap would hit the node. A covered or unreachable button thus fails
    // here with its reason instead of the tap landing on something else.
    ASSERT_EQ(host_->Events().WhyNotHit(node, point), std::nullopt);
    host_->Events().Tap(point);
  }

  // Each member depends on the one before it: the forms stand on the host and the simulator points
  // at the forms. Destruction runs the other way, so nothing outlives what it uses.
  TestSupport::TestHost host_;
  NodeConsentForm form_{host_.Get()};
  SimulatedConsentSdk sdk_;
};

TEST_F(SimulatedConsentFormTest, TheRequiredFormIsAnsweredByItsButtons) {
  const struct {
    const char* button;
    ConsentStatus status;
    bool canRequestAds;
  } cases[] = {
      {"ConsentForm/Panel/AcceptButton", ConsentStatus::Obtained, true},
      {"ConsentForm/Panel/CloseButton", ConsentStatus::Required, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.button);
    // Takes the status back to Unknown, so the second case does not start from the Obtained that
    // the first one left.
    sdk_.Reset();
    EXPECT_EQ(sdk_.ConsentStatus(), ConsentStatus::Unknown);
    Update();
    ASSERT_EQ(sdk_.ConsentStatus(), ConsentStatus::Required);
    CompletionProbe<Error> closed;
    sdk_.LoadAndShowConsentFormIfRequired(Into(closed));
    host_.Frame();  // the form shows on the main thread
    ASSERT_NE(form_.FormNode(NodeConsentForm::Form::Consent), nullptr);
    EXPECT_EQ(closed.Count(), 0u) << "open until answered";
    Tap(c.button);
    // Closing the form is not an error either; the two buttons differ only in the status they
    // leave behind.
    EXPECT_EQ(closed.WaitValue(), std::nullopt);
    EXPECT_EQ(closed.Threads().at(0), sdk_.WorkerId());
    EXPECT_EQ(form_.FormNode(NodeConsentForm::Form::Consent), nullptr);
    EXPECT_EQ(sdk_.ConsentStatus(), c.status);
    EXPECT_EQ(sdk_.CanRequestAds(), c.canRequestAds);
    host_.Frame();
  }
}

TEST_F(SimulatedConsentFormTest, WithoutAScreenTheRequiredFormFailsAndWhenNotRequiredNoneShows) {
  Update();
  // Detached after the update, so a form is required but there is nowhere to show it, and the call
  // ends with an error instead of staying open.
  sdk_.SetFormScreen(nullptr);
  CompletionProbe<Error> noScreen;
  sdk_.LoadAndShowConsentFormIfRequired(Into(noScreen));
  host_.Frame();
  EXPECT_EQ(noScreen.WaitValue(), Error(SimulatedConsentSdk::kNoScreenMessage));

  SimulatedConsentSdk notRequired(Configured(Outcome::NotRequired));
  notRequired.SetFormScreen(&form_);
  CompletionProbe<Error> updated;
  notRequired.RequestConsentInfoUpdate({}, Into(updated));
  ASSERT_TRUE(updated.WaitFor(1));
  CompletionProbe<Error> done;
  notRequired.LoadAndShowConsentFormIfRequired(Into(done));
  // The answer comes without a frame being run, since no form has to show first.
  EXPECT_EQ(done.WaitValue(), std::nullopt);
  // Gives a form that was wrongly queued the chance to appear, so that the check below means
  // something.
  host_.Frame();
  EXPECT_EQ(form_.FormNode(NodeConsentForm::Form::Consent), nullptr);
  notRequired.SetFormScreen(nullptr);
}

TEST_F(SimulatedConsentFormTest, ThePrivacyOptionsFormShowsWhereAFormExists) {
  // No update has run yet, so there is no form, and both showing and loading one fail with the
  // same message.
  CompletionProbe<Error> tooEarly;
  sdk_.ShowPrivacyOptionsForm(Into(tooEarly));
  EXPECT_EQ(tooEarly.WaitValue(), Error(SimulatedConsentSdk::kNoFormMessage));
  // This completion takes two values and a probe collects one, so they are paired.
  CompletionProbe<std::pair<bool, Error>> notLoaded;
  sdk_.LoadConsentForm([&notLoaded](bool loaded, Error error) { notLoaded.Add({loaded, std::move(error)}); });
  EXPECT_EQ(notLoaded.WaitValue(), std::make_pair(false, Error(SimulatedConsentSdk::kNoFormMessage)));

  Update();
  CompletionProbe<std::pair<bool, Error>> loaded;
  sdk_.LoadConsentForm([&loaded](bool ok, Error error) { loaded.Add({ok, std::move(error)}); });
  EXPECT_EQ(loaded.WaitValue(), std::make_pair(true, Error()));
  CompletionProbe<Error> shown;
  // The status is still Required here: this form can be shown without the consent form having been
  // answered.
  sdk_.ShowPrivacyOptionsForm(Into(shown));
  host_.Frame();
  ASSERT_NE(form_.FormNode(NodeConsentForm::Form::PrivacyOptions), nullptr);
  Tap("ConsentForm/PrivacyOptions/AcceptButton");
  EXPECT_EQ(shown.WaitValue(), std::nullopt);
  // Accepting in the privacy options form moves the status from Required to Obtained, just as the
  // consent form does.
  EXPECT_EQ(sdk_.ConsentStatus(), ConsentStatus::Obtained);
}

}  // namespace
