#pragma once

#include "platform/consent_service.h"

#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace TestSupport {

// A consent service the test answers. Each request is recorded (its under-age flag) and held
// until the test calls Complete, which answers the oldest held request on the test's thread. With
// an automatic outcome set, requests are answered before RequestConsent returns instead.
//
// Installs itself as Platform::ConsentService::Current() when constructed and puts back whatever
// was installed before when destroyed (RAII).
class FakeConsent final : public Platform::ConsentService {
 public:
  FakeConsent() : previous_(Platform::ConsentService::SetCurrent(this)) {}
  ~FakeConsent() override { Platform::ConsentService::SetCurrent(previous_); }
  FakeConsent(const FakeConsent&) = delete;
  FakeConsent& operator=(const FakeConsent&) = delete;

  void RequestConsent(bool underAgeOfConsent, Completion done) override {
    std::optional<std::pair<Outcome, std::string>> answer;
    {
      std::lock_guard lock(mutex_);
      requests_.push_back(underAgeOfConsent);
      if (!automatic_.has_value()) {
        pending_.push_back(std::move(done));
        return;
      }
      answer = automatic_;
    }
    if (done) done(answer->first, answer->second);
  }

  // Answers later requests at once; none holds them again.
  void SetAutomaticOutcome(std::optional<Outcome> outcome, std::string error = "") {
    std::lock_guard lock(mutex_);
    automatic_ = outcome.has_value() ? std::optional(std::pair(*outcome, std::move(error))) : std::nullopt;
  }
  // Answers the oldest held request; false when none is held.
  bool Complete(Outcome outcome, const std::string& error = "") {
    Completion done;
    {
      std::lock_guard lock(mutex_);
      if (pending_.empty()) return false;
      done = std::move(pending_.front());
      pending_.pop_front();
    }
    if (done) done(outcome, error);
    return true;
  }
  std::size_t PendingCount() const {
    std::lock_guard lock(mutex_);
    return pending_.size();
  }
  // The under-age flag of every request, in order.
  std::vector<bool> Requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
  }

 private:
  Platform::ConsentService* previous_;
  mutable std::mutex mutex_;
  std::optional<std::pair<Outcome, std::string>> automatic_;
  std::deque<Completion> pending_;
  std::vector<bool> requests_;
};

}  // namespace TestSupport
