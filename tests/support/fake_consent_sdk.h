#pragma once

#include "platform/consent/consent_sdk.h"

#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace TestSupport {

// A consent SDK the test answers. Every request is recorded, with the parameters of each
// information update, and held until the test completes it: Complete... runs the oldest held
// completion of its kind on a thread of its own (as the real SDK's come) and waits for it to
// return. With answers at once, each request is completed so (without an error, a form loaded)
// before the call returns. The answers the SDK gives between requests (status, whether ads may be
// requested, whether a form is available) are whatever the test set.
//
// Installs itself as Platform::ConsentSdk::Current() while it lives.
class FakeConsentSdk final : public Platform::ConsentSdk {
 public:
  enum class Request { InfoUpdate, LoadAndShowConsentForm, LoadConsentForm, ShowPrivacyOptionsForm, Reset };

  FakeConsentSdk() : previous_(Platform::ConsentSdk::SetCurrent(this)) {}
  ~FakeConsentSdk() override { Platform::ConsentSdk::SetCurrent(previous_); }
  FakeConsentSdk(const FakeConsentSdk&) = delete;
  FakeConsentSdk& operator=(const FakeConsentSdk&) = delete;

  void RequestConsentInfoUpdate(const Platform::ConsentRequestParameters& parameters, Completion done) override {
    std::unique_lock lock(mutex_);
    requests_.push_back(Request::InfoUpdate);
    parameters_.push_back(parameters);
    Hold(lock, infoUpdates_, std::move(done));
  }
  void LoadAndShowConsentFormIfRequired(Completion done) override {
    std::unique_lock lock(mutex_);
    requests_.push_back(Request::LoadAndShowConsentForm);
    Hold(lock, forms_, std::move(done));
  }
  void LoadConsentForm(LoadCompletion done) override {
    std::unique_lock lock(mutex_);
    requests_.push_back(Request::LoadConsentForm);
    if (!answerAtOnce_) {
      loads_.push_back(std::move(done));
      return;
    }
    lock.unlock();
    OnOwnThread([&done] {
      if (done) done(true, std::nullopt);
    });
  }
  void ShowPrivacyOptionsForm(Completion done) override {
    std::unique_lock lock(mutex_);
    requests_.push_back(Request::ShowPrivacyOptionsForm);
    Hold(lock, privacyForms_, std::move(done));
  }
  void Reset() override {
    std::lock_guard lock(mutex_);
    requests_.push_back(Request::Reset);
    status_ = Platform::ConsentStatus::Unknown;
  }
  bool CanRequestAds() const override {
    std::lock_guard lock(mutex_);
    return canRequestAds_;
  }
  Platform::ConsentStatus ConsentStatus() const override {
    std::lock_guard lock(mutex_);
    return status_;
  }
  bool IsConsentFormAvailable() const override {
    std::lock_guard lock(mutex_);
    return formAvailable_;
  }

  // What the SDK answers from now on.
  void SetCanRequestAds(bool can) {
    std::lock_guard lock(mutex_);
    canRequestAds_ = can;
  }
  void SetStatus(Platform::ConsentStatus status) {
    std::lock_guard lock(mutex_);
    status_ = status;
  }
  void SetFormAvailable(bool available) {
    std::lock_guard lock(mutex_);
    formAvailable_ = available;
  }
  // Later requests are completed before their call returns; false holds them again.
  void SetAnswerAtOnce(bool atOnce) {
    std::lock_guard lock(mutex_);
    answerAtOnce_ = atOnce;
  }

  // Each completes the oldest held request of its kind; false when none is held.
  bool CompleteInfoUpdate(std::optional<std::string> error = std::nullopt) { return CompleteOldest(infoUpdates_, error); }
  bool CompleteConsentForm(std::optional<std::string> error = std::nullopt) { return CompleteOldest(forms_, error); }
  bool CompletePrivacyOptionsForm(std::optional<std::string> error = std::nullopt) {
    return CompleteOldest(privacyForms_, error);
  }
  bool CompleteLoadConsentForm(bool loaded, std::optional<std::string> error = std::nullopt) {
    LoadCompletion done;
    if (!TakeOldest(loads_, done)) return false;
    OnOwnThread([&] {
      if (done) done(loaded, error);
    });
    return true;
  }

  std::vector<Request> Requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
  }
  std::vector<Platform::ConsentRequestParameters> InfoUpdateParameters() const {
    std::lock_guard lock(mutex_);
    return parameters_;
  }
  // The threads the completions ran on, in order.
  std::vector<std::thread::id> CompletionThreads() const {
    std::lock_guard lock(mutex_);
    return completionThreads_;
  }

 private:
  void Hold(std::unique_lock<std::mutex>& lock, std::deque<Completion>& held, Completion done) {
    if (!answerAtOnce_) {
      held.push_back(std::move(done));
      return;
    }
    lock.unlock();
    OnOwnThread([&done] {
      if (done) done(std::nullopt);
    });
  }
  template <class Done>
  bool TakeOldest(std::deque<Done>& held, Done& done) {
    std::lock_guard lock(mutex_);
    if (held.empty()) return false;
    done = std::move(held.front());
    held.pop_front();
    return true;
  }
  bool CompleteOldest(std::deque<Completion>& held, const std::optional<std::string>& error) {
    Completion done;
    if (!TakeOldest(held, done)) return false;
    OnOwnThread([&] {
      if (done) done(error);
    });
    return true;
  }
  // Runs the completion on a new thread and waits for it.
  void OnOwnThread(const std::function<void()>& run) {
    std::thread([this, &run] {
      {
        std::lock_guard lock(mutex_);
        completionThreads_.push_back(std::this_thread::get_id());
      }
      run();
    }).join();
  }

  Platform::ConsentSdk* previous_;
  mutable std::mutex mutex_;
  bool answerAtOnce_ = false;
  bool canRequestAds_ = false;
  bool formAvailable_ = false;
  Platform::ConsentStatus status_ = Platform::ConsentStatus::Unknown;
  std::deque<Completion> infoUpdates_;
  std::deque<Completion> forms_;
  std::deque<Completion> privacyForms_;
  std::deque<LoadCompletion> loads_;
  std::vector<Request> requests_;
  std::vector<Platform::ConsentRequestParameters> parameters_;
  std::vector<std::thread::id> completionThreads_;
};

}  // namespace TestSupport
