#pragma once

#include "engine/task_scope.h"
#include "platform/ads/prebid_sdk.h"
#include "platform/worker_thread.h"

#include <atomic>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace Platform::Ads {

// A pre-bid SDK that asks no demand but answers like one, scripted per slot:
//  - after Initialize it reports itself initialised once the initialise delay (real time) has
//    passed, or on the given IsInitialized check, whichever comes first;
//  - every Send of a request is answered after the bid delay (real time) with the slot's next
//    scripted outcome, else the default one: a bid with a response text, or an error;
//  - it records what the app set (app id, rich-media policy, ad network, MRAID versions, test mode,
//    logging), every request with its size and slot, and the order of the calls.
// The timing runs on the main thread's real clock in tasks the simulator owns, so destroying it
// drops every answer still to come; the answers themselves are delivered on the SDK's worker
// thread, as the real SDK does. Timing needs a running host. The records are safe to read from any
// thread.
class SimulatedPrebidSdk final : public PrebidSdk {
 public:
  struct BidOutcome {
    bool succeeds = true;
    // The bid's response text; an empty one is made up ("simulated-bid-<n>").
    std::string responseText;
    BidError error;

    static BidOutcome Success(std::string responseText = {});
    static BidOutcome Failure(int code, std::string message);
  };

  struct Options {
    // Negative: never by time.
    int initializeDelayMs = 300;
    // Positive: the n-th IsInitialized check after Initialize reports initialised (and every later
    // one).
    int initializedOnCheck = 0;
    int bidDelayMs = 250;
    BidOutcome defaultOutcome;
  };

  enum class RequestKind { Banner, Video };
  struct RequestRecord {
    RequestKind kind = RequestKind::Banner;
    int width = 0;
    int height = 0;
    std::string slotId;
    int sends = 0;
    bool fetchManagerReleased = false;
  };

  // What the app has asked of the SDK so far.
  struct Record {
    std::vector<std::string> initializedWithAppIds;
    int initializedChecks = 0;
    std::optional<RichMediaPolicy> richMediaPolicy;
    std::optional<AdNetwork> adNetwork;
    std::vector<std::string> mraidVersions;
    bool testMode = false;
    bool logging = false;
    std::vector<RequestRecord> requests;
    // Answers the worker has handed to their callbacks (not those dropped on the way).
    int answered = 0;
    // The operations in the order called: "Initialize", "IsInitialized", "SetRichMediaPolicy",
    // "SetAdNetwork", "SetMraidVersions", "SetTestMode", "EnableLogging", "NewBannerBidRequest",
    // "NewVideoBidRequest", "Send", "ReleaseFetchManager".
    std::vector<std::string> calls;
  };

  // Options from the settings: `simulatedAdPrebidInitializeDelayMs` (default 300),
  // `simulatedAdPrebidBidDelayMs` (default 250) and `simulatedAdPrebidBidOutcome` ("success" or
  // "failure", default "success").
  SimulatedPrebidSdk();
  explicit SimulatedPrebidSdk(Options options);
  ~SimulatedPrebidSdk() override;
  SimulatedPrebidSdk(const SimulatedPrebidSdk&) = delete;
  SimulatedPrebidSdk& operator=(const SimulatedPrebidSdk&) = delete;

  static Options OptionsFromSettings();
  static std::optional<BidOutcome> ParseBidOutcome(std::string_view text);

  void Initialize(const std::string& appId) override;
  bool IsInitialized() override;
  void SetRichMediaPolicy(RichMediaPolicy policy) override;
  void SetAdNetwork(AdNetwork network) override;
  void SetMraidVersions(const std::vector<std::string>& versions) override;
  void SetTestMode(bool enabled) override;
  void EnableLogging(bool enabled) override;
  std::unique_ptr<BannerBidRequest> NewBannerBidRequest(int width, int height, const std::string& slotId) override;
  std::unique_ptr<BidRequest> NewVideoBidRequest(int width, int height, const std::string& slotId) override;

  // The outcomes of the next sends for the slot, in order, before the default one again.
  void ScriptBids(const std::string& slotId, std::vector<BidOutcome> outcomes);

  Record Recorded() const;
  std::thread::id WorkerId() const { return worker_.Id(); }

 private:
  class Request;
  struct Answer;

  // Records the call and what it set.
  void Note(const char* call, const std::function<void(Record&)>& change);
  std::unique_ptr<Request> NewRequest(RequestKind kind, int width, int height, const std::string& slotId);
  // From a request, main thread.
  void Send(const std::shared_ptr<Answer>& answer, std::size_t requestIndex, const std::string& slotId);
  void Released(std::size_t requestIndex);

  static Engine::Task<void> InitializeAfter(SimulatedPrebidSdk* sdk, int delayMs);
  static Engine::Task<void> AnswerAfter(WorkerThread* worker, std::shared_ptr<Answer> answer, BidOutcome outcome,
                                        int delayMs, std::shared_ptr<std::atomic<int>> answered);

  Options options_;
  mutable std::mutex mutex_;
  Record record_;
  bool initializeCalled_ = false;
  bool initialized_ = false;
  int madeUpBids_ = 0;
  std::map<std::string, std::deque<BidOutcome>> scripted_;
  // Counted on the worker.
  std::shared_ptr<std::atomic<int>> answered_ = std::make_shared<std::atomic<int>>(0);
  // What requests reach the simulator through; reset first when it goes, so that a request
  // outliving it sends nothing.
  std::shared_ptr<SimulatedPrebidSdk*> self_;
  Engine::TaskScope timing_{"simulated pre-bid SDK"};
  // Last: stopped and joined first.
  WorkerThread worker_{"pre-bid SDK"};
};

}  // namespace Platform::Ads
