#include "platform/simulated_consent.h"

#include "engine/settings.h"
#include "tests/platform/completion_probe.h"
#include "tests/support/capture_log.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <utility>

namespace {

using Platform::SimulatedConsent;
using Outcome = Platform::ConsentService::Outcome;
using Answer = std::pair<Outcome, std::string>;
using PlatformTests::CompletionProbe;

Platform::ConsentService::Completion Into(CompletionProbe<Answer>& probe) {
  return [&probe](Outcome outcome, const std::string& error) { probe.Add({outcome, error}); };
}

TEST(SimulatedConsentTest, AnswersWithTheConfiguredOutcomeOnTheWorkerThread) {
  const std::pair<Outcome, std::string> cases[] = {
      {Outcome::NotRequired, ""},
      {Outcome::Obtained, ""},
      {Outcome::Failed, SimulatedConsent::kFailureMessage},
  };
  for (const auto& [outcome, error] : cases) {
    SCOPED_TRACE(static_cast<int>(outcome));
    SimulatedConsent consent(outcome, 0);
    CompletionProbe<Answer> probe;
    consent.RequestConsent(false, Into(probe));
    consent.RequestConsent(true, Into(probe));
    ASSERT_TRUE(probe.WaitFor(2));
    for (const auto& answer : probe.Values()) EXPECT_EQ(answer, (Answer{outcome, error}));
    for (const auto& thread : probe.Threads()) EXPECT_EQ(thread, consent.WorkerId());
    EXPECT_NE(consent.WorkerId(), std::this_thread::get_id());
  }
}

TEST(SimulatedConsentTest, NeverAnswersWhenConfiguredSo) {
  CompletionProbe<Answer> probe;
  auto token = std::make_shared<int>(0);
  {
    SimulatedConsent consent(Outcome::Never, 0);
    consent.RequestConsent(false, [&probe, token](Outcome outcome, const std::string& error) {
      probe.Add({outcome, error});
    });
    // Not held for later either: the completion is gone once the call returns.
    EXPECT_EQ(token.use_count(), 1);
  }
  EXPECT_EQ(probe.Count(), 0u);
}

TEST(SimulatedConsentTest, AnswerComesNoSoonerThanTheDelay) {
  SimulatedConsent consent(Outcome::Obtained, 20);
  CompletionProbe<Answer> probe;
  const auto asked = std::chrono::steady_clock::now();
  consent.RequestConsent(false, [&probe, asked](Outcome outcome, const std::string& error) {
    EXPECT_GE(std::chrono::steady_clock::now() - asked, std::chrono::milliseconds(20));
    probe.Add({outcome, error});
  });
  EXPECT_EQ(probe.WaitValue(), (Answer{Outcome::Obtained, ""}));
}

TEST(SimulatedConsentTest, DestructionDropsAnAnswerNotYetGiven) {
  CompletionProbe<Answer> probe;
  {
    SimulatedConsent consent(Outcome::Obtained, 60'000);
    consent.RequestConsent(false, Into(probe));
  }  // returns at once instead of waiting a minute
  EXPECT_EQ(probe.Count(), 0u);
}

TEST(SimulatedConsentTest, OutcomeAndDelayComeFromTheSettings) {
  struct Case {
    std::optional<std::string> outcome;
    std::optional<int> delayMs;
    Outcome expectedOutcome;
    int expectedDelay;
    bool warns;
  };
  const Case cases[] = {
      {std::nullopt, std::nullopt, Outcome::NotRequired, 0, false},
      {"obtained", 15, Outcome::Obtained, 15, false},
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
    SimulatedConsent consent;
    Engine::Settings::SetCurrent(previous);
    EXPECT_EQ(consent.ConfiguredOutcome(), c.expectedOutcome);
    EXPECT_EQ(consent.DelayMs(), c.expectedDelay);
    EXPECT_EQ(log.Contains("consentOutcome", Engine::LogLevel::Warning), c.warns);
  }
}

}  // namespace
