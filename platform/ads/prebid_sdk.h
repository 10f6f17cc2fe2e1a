#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Platform::Ads {

// The parameter keys under which the mediation network reads what the pre-bid source found for an
// ad unit: its bid response, or the error of a bid that failed. Set on the unit as local extra
// parameters, they go with the unit's later loads and refreshes.
inline constexpr const char* kPrebidBidResponseParameterKey = "prebid_ad_response";
inline constexpr const char* kPrebidBidErrorParameterKey = "prebid_ad_error";

// The pre-bid SDK: it asks its demand for a bid on a banner or video slot before the mediation
// network's auction, and hands the bid (or why there is none) to the app, which attaches it to the
// matching mediation ad unit.
//
// Threads: every operation is called on the main thread; the bid callbacks run on the SDK's own
// worker thread, never inside the call that caused them.
class PrebidSdk {
 public:
  // How the SDK treats rich-media (MRAID) creatives: its own handling, or the app's custom one.
  enum class RichMediaPolicy { Default, Custom };
  // The ad network whose auctions the bids are made for.
  enum class AdNetwork { Unset, Mediation };

  // What the mediation network reads from a bid: an opaque text.
  struct BidResponse {
    std::string text;
  };
  struct BidError {
    int code = 0;
    std::string message;
  };
  using BidSucceeded = std::function<void(const BidResponse&)>;
  using BidFailed = std::function<void(const BidError&)>;

  // One bid request for one slot. Each send is answered by one success or one failure callback,
  // on the SDK's worker thread. Destroying the request drops the answers still to come (a callback
  // already running finishes).
  class BidRequest {
   public:
    virtual ~BidRequest() = default;
    // Before Send; every callback added is called, in the order added.
    virtual void AddSuccessCallback(BidSucceeded callback) = 0;
    virtual void AddFailureCallback(BidFailed callback) = 0;
    virtual void Send() = 0;
  };

  // A banner request keeps a fetch manager that refreshes the bid with the banner; it is released
  // before the request is replaced, after which the request answers nothing more.
  class BannerBidRequest : public BidRequest {
   public:
    virtual void ReleaseFetchManager() = 0;
  };

  virtual ~PrebidSdk() = default;

  // Starts the SDK for the app. The SDK reports itself initialised some time later.
  virtual void Initialize(const std::string& appId) = 0;
  virtual bool IsInitialized() = 0;
  virtual void SetRichMediaPolicy(RichMediaPolicy policy) = 0;
  virtual void SetAdNetwork(AdNetwork network) = 0;
  // The MRAID versions the app's creatives may use, such as "1.0", "2.0" and "3.0".
  virtual void SetMraidVersions(const std::vector<std::string>& versions) = 0;
  // Test mode bids with test demand only.
  virtual void SetTestMode(bool enabled) = 0;
  // The SDK's own log of its requests and answers.
  virtual void EnableLogging(bool enabled) = 0;

  // Size in density-independent pixels.
  virtual std::unique_ptr<BannerBidRequest> NewBannerBidRequest(int width, int height, const std::string& slotId) = 0;
  virtual std::unique_ptr<BidRequest> NewVideoBidRequest(int width, int height, const std::string& slotId) = 0;

  static PrebidSdk* Current();
  // Installs an SDK (not owned); nullptr uninstalls. Returns the previous one.
  static PrebidSdk* SetCurrent(PrebidSdk* sdk);
};

}  // namespace Platform::Ads
