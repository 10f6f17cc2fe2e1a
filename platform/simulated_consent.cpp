/*
 * Answers consent requests with one fixed outcome, taken from the settings or from the
 * constructor's caller. The outcome and the delay are const, so RequestConsent reads them without
 * a lock, and the answer itself is posted to the worker. The age flag is logged but does not
 * affect the answer.
 */
#include "platform/simulated_consent.h"

#include "engine/log.h"
#include "engine/settings.h"

#include <chrono>
#include <string>
#include <utility>

namespace Platform {
namespace {

ConsentService::Outcome OutcomeFromSettings() {
  const std::string text = Engine::Settings::Current().GetString("consentOutcome", "notRequired");
  if (const auto outcome = SimulatedConsent::ParseOutcome(text)) return *outcome;
  Engine::Log::Warning("SimulatedConsent: consentOutcome '{}' is not one of notRequired, obtained, failed, never; "
                       "notRequired is used",
                       text);
  return ConsentService::Outcome::NotRequired;
}

// A negative delay counts as none: -200 becomes 0.
int NonNegative(int delayMs) { return delayMs < 0 ? 0 : delayMs; }

}  // namespace

SimulatedConsent::SimulatedConsent()
    : SimulatedConsent(OutcomeFromSettings(), Engine::Settings::Current().GetInt("consentDelayMs", 0)) {}

SimulatedConsent::SimulatedConsent(Outcome outcome, int delayMs) : outcome_(outcome), delayMs_(NonNegative(delayMs)) {}

SimulatedConsent::~SimulatedConsent() = default;

void SimulatedConsent::RequestConsent(bool underAgeOfConsent, Completion done) {
  Engine::Log::Debug("SimulatedConsent: request (under the age of consent: {})", underAgeOfConsent);
  // Tested before the callback is looked at, so the log shows that the silence is configured even
  // when no callback was given.
  if (outcome_ == Outcome::Never) {
    Engine::Log::Info("SimulatedConsent: configured never to answer");
    return;
  }
  if (!done) return;
  // The task captures this copy instead of the object, so it needs nothing from the service but
  // the worker it runs on.
  const Outcome outcome = outcome_;
  worker_.Post(
      [outcome, done = std::move(done)] { done(outcome, outcome == Outcome::Failed ? kFailureMessage : ""); },
      std::chrono::milliseconds(delayMs_));
}

std::optional<ConsentService::Outcome> SimulatedConsent::ParseOutcome(std::string_view text) {
  if (text == "notRequired") return Outcome::NotRequired;
  if (text == "obtained") return Outcome::Obtained;
  if (text == "failed") return Outcome::Failed;
  if (text == "never") return Outcome::Never;
  return std::nullopt;
}

}  // namespace Platform
