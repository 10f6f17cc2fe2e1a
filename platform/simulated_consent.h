#pragma once

#include "platform/consent_service.h"
#include "platform/worker_thread.h"

#include <optional>
#include <string_view>

namespace Platform {

// A consent service that answers every request with one configured outcome after a configured
// delay (real time), on its own worker thread. "never" never answers: the completion is dropped.
// Settings: `consentOutcome` ("notRequired", "obtained", "failed", "never"; default
// "notRequired") and `consentDelayMs` (default 0). Destruction drops answers not yet given.
class SimulatedConsent final : public ConsentService {
 public:
  static constexpr const char* kFailureMessage = "The consent information request failed (simulated).";

  // From the settings.
  SimulatedConsent();
  SimulatedConsent(Outcome outcome, int delayMs);
  ~SimulatedConsent() override;
  SimulatedConsent(const SimulatedConsent&) = delete;
  SimulatedConsent& operator=(const SimulatedConsent&) = delete;

  // `done(outcome, error)` on the worker thread; error is kFailureMessage for Failed, else empty.
  void RequestConsent(bool underAgeOfConsent, Completion done) override;

  Outcome ConfiguredOutcome() const { return outcome_; }
  int DelayMs() const { return delayMs_; }
  std::thread::id WorkerId() const { return worker_.Id(); }

  // "notRequired", "obtained", "failed", "never"; none for anything else.
  static std::optional<Outcome> ParseOutcome(std::string_view text);

 private:
  const Outcome outcome_;
  const int delayMs_;
  // Last: stopped and joined first.
  WorkerThread worker_{"consent"};
};

}  // namespace Platform
