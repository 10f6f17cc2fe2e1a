/*
 * Plays the part of a pre-bid SDK without asking for real bids. A request reaches the simulator
 * through a weak pointer and names itself by its index in the record. Sending picks an outcome at
 * once, waits out the bid delay in a task the simulator owns, then posts the answer to the worker
 * thread, which runs the request's callbacks. Two kinds of mutex are in play, one for the
 * simulator's state and one per request for its callbacks, and the code here never holds both
 * together.
 */
#include "platform/ads/simulated_prebid_sdk.h"

#include "engine/awaiters.h"
#include "engine/log.h"
#include "engine/settings.h"

#include <fmt/format.h>

#include <chrono>
#include <functional>
#include <utility>

namespace Platform::Ads {

// The callbacks of one request, shared with the answers on their way to the worker.
struct SimulatedPrebidSdk::Answer {
  // Guards the three fields below: requests add callbacks and set the flag while the worker reads
  // them.
  std::mutex mutex;
  // Once set it stays set, so a request that has been released delivers nothing even if it is sent
  // again, though that send is still recorded and still uses up a scripted outcome.
  bool dropped = false;
  std::vector<BidSucceeded> onSuccess;
  std::vector<BidFailed> onFailure;
};

class SimulatedPrebidSdk::Request final : public BannerBidRequest {
 public:
  Request(std::weak_ptr<SimulatedPrebidSdk*> sdk, std::size_t index, std::string slotId)
      : sdk_(std::move(sdk)), index_(index), slotId_(std::move(slotId)), answer_(std::make_shared<Answer>()) {}
  // Destroying a request drops its pending answers but, unlike ReleaseFetchManager, leaves no
  // trace in the record.
  ~Request() override { Drop(); }
  Request(const Request&) = delete;
  Request& operator=(const Request&) = delete;

  void AddSuccessCallback(BidSucceeded callback) override {
    std::lock_guard lock(answer_->mutex);
    answer_->onSuccess.push_back(std::move(callback));
  }
  void AddFailureCallback(BidFailed callback) override {
    std::lock_guard lock(answer_->mutex);
    answer_->onFailure.push_back(std::move(callback));
  }
  void Send() override {
    // The lock fails once the simulator has reset its self pointer. It keeps only that pointer's
    // holder alive, not the simulator, so requests belong on the thread that destroys it.
    if (const auto sdk = sdk_.lock()) (*sdk)->Send(answer_, index_, slotId_);
  }
  void ReleaseFetchManager() override {
    Drop();
    if (const auto sdk = sdk_.lock()) (*sdk)->Released(index_);
  }

 private:
  void Drop() {
    std::lock_guard lock(answer_->mutex);
    answer_->dropped = true;
  }

  std::weak_ptr<SimulatedPrebidSdk*> sdk_;
  std::size_t index_;
  std::string slotId_;
  std::shared_ptr<Answer> answer_;
};

SimulatedPrebidSdk::BidOutcome SimulatedPrebidSdk::BidOutcome::Success(std::string responseText) {
  BidOutcome outcome;
  outcome.responseText = std::move(responseText);
  return outcome;
}

SimulatedPrebidSdk::BidOutcome SimulatedPrebidSdk::BidOutcome::Failure(int code, std::string message) {
  BidOutcome outcome;
  outcome.succeeds = false;
  outcome.error = BidError{code, std::move(message)};
  return outcome;
}

SimulatedPrebidSdk::SimulatedPrebidSdk() : SimulatedPrebidSdk(OptionsFromSettings()) {}

SimulatedPrebidSdk::SimulatedPrebidSdk(Options options)
    : options_(std::move(options)), self_(std::make_shared<SimulatedPrebidSdk*>(this)) {}

// Done in the body, before any member is destroyed, so requests already find no simulator while
// the worker and the tasks are being torn down.
SimulatedPrebidSdk::~SimulatedPrebidSdk() { self_.reset(); }

SimulatedPrebidSdk::Options SimulatedPrebidSdk::OptionsFromSettings() {
  const Engine::Settings& settings = Engine::Settings::Current();
  Options options;
  options.initializeDelayMs = settings.GetInt("simulatedAdPrebidInitializeDelayMs", options.initializeDelayMs);
  options.bidDelayMs = settings.GetInt("simulatedAdPrebidBidDelayMs", options.bidDelayMs);
  const std::string outcome = settings.GetString("simulatedAdPrebidBidOutcome", "success");
  // Matching is exact, so "Success" with a capital also ends in the warning and leaves the
  // default-constructed outcome, a success, in place.
  if (const auto parsed = ParseBidOutcome(outcome)) {
    options.defaultOutcome = *parsed;
  } else {
    Engine::Log::Warning("SimulatedPrebidSdk: simulatedAdPrebidBidOutcome '{}' is not one of success, failure; "
                         "success is used",
                         outcome);
  }
  return options;
}

std::optional<SimulatedPrebidSdk::BidOutcome> SimulatedPrebidSdk::ParseBidOutcome(std::string_view text) {
  if (text == "success") return BidOutcome::Success();
  if (text == "failure") return BidOutcome::Failure(204, "No bid for the slot");
  return std::nullopt;
}

void SimulatedPrebidSdk::Initialize(const std::string& appId) {
  {
    std::lock_guard lock(mutex_);
    record_.calls.emplace_back("Initialize");
    record_.initializedWithAppIds.push_back(appId);
    // Repeated calls are recorded with their app id, but only the first one starts the delay.
    if (initializeCalled_) return;
    initializeCalled_ = true;
  }
  // Spawned after the lock is released, since the task takes the same non-recursive mutex. A
  // negative delay starts no task, which leaves initialisation to the IsInitialized count alone.
  if (options_.initializeDelayMs >= 0) timing_.Spawn(InitializeAfter(this, options_.initializeDelayMs));
}

Engine::Task<void> SimulatedPrebidSdk::InitializeAfter(SimulatedPrebidSdk* sdk, int delayMs) {
  co_await Engine::DelayMs(delayMs);
  std::lock_guard lock(sdk->mutex_);
  sdk->initialized_ = true;
}

bool SimulatedPrebidSdk::IsInitialized() {
  std::lock_guard lock(mutex_);
  record_.calls.emplace_back("IsInitialized");
  // Checks made before Initialize appear among the calls but do not count. With initializedOnCheck
  // at 3, the third check after Initialize is the one that turns true, unless the delay has passed
  // earlier.
  if (!initializeCalled_) return false;
  ++record_.initializedChecks;
  if (options_.initializedOnCheck > 0 && record_.initializedChecks >= options_.initializedOnCheck) initialized_ = true;
  return initialized_;
}

// The call's name and its value change under one lock, so a reader never sees one without the
// other. The change runs with the mutex held and must not call back into the simulator.
void SimulatedPrebidSdk::Note(const char* call, const std::function<void(Record&)>& change) {
  std::lock_guard lock(mutex_);
  record_.calls.emplace_back(call);
  change(record_);
}

void SimulatedPrebidSdk::SetRichMediaPolicy(RichMediaPolicy policy) {
  Note("SetRichMediaPolicy", [policy](Record& record) { record.richMediaPolicy = policy; });
}

void SimulatedPrebidSdk::SetAdNetwork(AdNetwork network) {
  Note("SetAdNetwork", [network](Record& record) { record.adNetwork = network; });
}

void SimulatedPrebidSdk::SetMraidVersions(const std::vector<std::string>& versions) {
  // Capturing by reference is enough because Note runs the change before it returns.
  Note("SetMraidVersions", [&versions](Record& record) { record.mraidVersions = versions; });
}

void SimulatedPrebidSdk::SetTestMode(bool enabled) {
  Note("SetTestMode", [enabled](Record& record) { record.testMode = enabled; });
}

void SimulatedPrebidSdk::EnableLogging(bool enabled) {
  Note("EnableLogging", [enabled](Record& record) { record.logging = enabled; });
}

std::unique_ptr<SimulatedPrebidSdk::Request> SimulatedPrebidSdk::NewRequest(RequestKind kind, int width, int height,
                                                                            const std::string& slotId) {
  std::lock_guard lock(mutex_);
  record_.calls.emplace_back(kind == RequestKind::Banner ? "NewBannerBidRequest" : "NewVideoBidRequest");
  record_.requests.push_back(RequestRecord{kind, width, height, slotId, 0, false});
  // The index is taken under the same lock as the append, so the third request gets 2. Records are
  // never removed, which keeps an index valid for the simulator's whole life.
  return std::make_unique<Request>(self_, record_.requests.size() - 1, slotId);
}

std::unique_ptr<PrebidSdk::BannerBidRequest> SimulatedPrebidSdk::NewBannerBidRequest(int width, int height,
                                                                                     const std::string& slotId) {
  return NewRequest(RequestKind::Banner, width, height, slotId);
}

std::unique_ptr<PrebidSdk::BidRequest> SimulatedPrebidSdk::NewVideoBidRequest(int width, int height,
                                                                             const std::string& slotId) {
  return NewRequest(RequestKind::Video, width, height, slotId);
}

void SimulatedPrebidSdk::ScriptBids(const std::string& slotId, std::vector<BidOutcome> outcomes) {
  std::lock_guard lock(mutex_);
  auto& queue = scripted_[slotId];
  // Appends behind outcomes still waiting for the slot instead of replacing them.
  for (BidOutcome& outcome : outcomes) queue.push_back(std::move(outcome));
}

void SimulatedPrebidSdk::Send(const std::shared_ptr<Answer>& answer, std::size_t requestIndex,
                              const std::string& slotId) {
  // The outcome is fixed at send time, not at delivery. With a failure and then a success scripted
  // for a slot, its first send fails, its second succeeds and its third gets the default.
  BidOutcome outcome;
  {
    std::lock_guard lock(mutex_);
    record_.calls.emplace_back("Send");
    ++record_.requests[requestIndex].sends;
    auto scripted = scripted_.find(slotId);
    if (scripted != scripted_.end() && !scripted->second.empty()) {
      outcome = std::move(scripted->second.front());
      scripted->second.pop_front();
    } else {
      outcome = options_.defaultOutcome;
    }
    if (outcome.succeeds && outcome.responseText.empty()) {
      // The number is shared by all slots and starts at 1. Only the local copy is filled in, so an
      // empty default text yields a new number on each send.
      outcome.responseText = fmt::format("simulated-bid-{}", ++madeUpBids_);
    }
  }
  timing_.Spawn(AnswerAfter(&worker_, answer, std::move(outcome), options_.bidDelayMs, answered_));
}

// Everything but the worker is taken by value, so the coroutine keeps its own copies across the
// delay, after Send has returned.
Engine::Task<void> SimulatedPrebidSdk::AnswerAfter(WorkerThread* worker, std::shared_ptr<Answer> answer,
                                                   BidOutcome outcome, int delayMs,
                                                   std::shared_ptr<std::atomic<int>> answered) {
  co_await Engine::DelayMs(delayMs);
  worker->Post([answer = std::move(answer), outcome = std::move(outcome), answered = std::move(answered)] {
    std::vector<BidSucceeded> onSuccess;
    std::vector<BidFailed> onFailure;
    {
      // Callbacks are copied under the lock and run after it is released, because one may add a
      // callback or release the request, which takes this mutex. Copying rather than moving keeps
      // them for a later send of the same request.
      std::lock_guard lock(answer->mutex);
      if (answer->dropped) return;
      onSuccess = answer->onSuccess;
      onFailure = answer->onFailure;
    }
    if (outcome.succeeds) {
      const BidResponse response{outcome.responseText};
      for (const BidSucceeded& callback : onSuccess) {
        if (callback) callback(response);
      }
    } else {
      for (const BidFailed& callback : onFailure) {
        if (callback) callback(outcome.error);
      }
    }
    // Counted after the callbacks have returned, once per answer however many there were. A
    // dropped answer returns earlier and is not counted.
    ++*answered;
  });
}

void SimulatedPrebidSdk::Released(std::size_t requestIndex) {
  std::lock_guard lock(mutex_);
  record_.calls.emplace_back("ReleaseFetchManager");
  record_.requests[requestIndex].fetchManagerReleased = true;
}

SimulatedPrebidSdk::Record SimulatedPrebidSdk::Recorded() const {
  std::lock_guard lock(mutex_);
  Record record = record_;
  // The worker counts in a separate atomic, so the copy's field has to be filled in here.
  record.answered = answered_->load();
  return record;
}

}  // namespace Platform::Ads
