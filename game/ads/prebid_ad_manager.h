#pragma once

#include "engine/completion_source.h"
#include "engine/component.h"
#include "engine/task.h"
#include "platform/ads/prebid_sdk.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Platform::Ads {
class MediationUnits;
}

namespace FenraStudio::FenraLibs::AdsManager::Core {

class AdManagerSettings;

// Feeds bids of the pre-bid source into the mediation network: starts the pre-bid SDK, asks it once
// for a rewarded video, a banner and a video interstitial bid, attaches each bid (or its error) to
// the matching mediation ad unit and has that unit created or loaded again. It shows no ad and
// reports nothing to the game: a failed bid only goes with the mediation unit's load.
//
// The pre-bid SDK is the installed one (Platform::Ads::PrebidSdk::Current()); the mediation
// network's units are handed in with SetMediationUnits. Identifiers are read anew from
// AdManager::ADManagerSettings each time. Main thread: the SDK's bid callbacks, which come on its
// worker thread, are queued through the thread dispatcher, and the mediation units are only touched
// from there, on the main thread.
class PrebidAdManager final : public Engine::Component {
 public:
  static constexpr const char* kBannerPlacement = "MY_BANNER_PLACEMENT";
  static constexpr int kBannerWidth = 320;
  static constexpr int kBannerHeight = 50;
  static constexpr int kVideoWidth = 320;
  static constexpr int kVideoHeight = 480;
  static constexpr double kInitializedCheckMs = 1000;

  // The mediation SDK's units the bids are attached to (not owned; cleared or outliving this
  // component). Set before Init; without it the bids arrive and are dropped with a log line.
  void SetMediationUnits(Platform::Ads::MediationUnits* units) { mediationUnits_ = units; }

  // Main thread, with a host running. Starts the pre-bid SDK, checks once a second (real time) until
  // it reports itself initialised, then requests the bids and, in test mode, switches the SDK's test
  // mode and logging on. True once that is done; false at once when no app id is set or no pre-bid
  // SDK is installed, and false when this component goes before the SDK has initialised (the checks
  // run on it). The start-up runs once: a later call starts nothing and gives the first call's
  // result. Nobody needs to wait for the result.
  Engine::Task<bool> Init(bool initializeBannerView, bool initializeInterstitial);

  void RequestBanner();
  void RequestVideoInterstitial();
  void RequestRewardedVideo();
  // The mediation banner at the bottom centre with the placement kBannerPlacement, when the
  // pre-bid banner slot is set.
  void CreateMediationBannerAd();
  // The mediation interstitial's load, when the pre-bid video interstitial slot is set.
  void LoadMediationVideoInterstitialAd();
  // The mediation rewarded unit's load, when the pre-bid rewarded video slot is set.
  void LoadMediationRewardedAd();

 private:
  enum class VideoBid { Rewarded, Interstitial };
  // What tells the rewarded video bid from the video interstitial one.
  struct VideoBidKind;
  static const VideoBidKind& KindOf(VideoBid bid);
  using AttachParameter = void (Platform::Ads::MediationUnits::*)(const std::string&, const std::string&,
                                                                   const std::string&);

  // The start-up's result and the Init calls waiting for it. Shared with the start-up, which
  // finishes it with false if it goes before its end (this component's members go first).
  struct InitOutcome {
    std::optional<bool> result;
    std::vector<Engine::CompletionSource<bool>> waiting;
    void Finish(bool initialized);
  };

  Engine::Task<void> StartUp(bool initializeBannerView, bool initializeInterstitial,
                             std::shared_ptr<InitOutcome> outcome);
  static Engine::Task<bool> AwaitResult(Engine::CompletionSource<bool> result);
  void RequestVideo(VideoBid bid);
  void LoadMediationVideoAd(VideoBid bid);

  // What a bid callback brought: the parameter for the mediation unit (the bid response, or the
  // error), and whether the bid failed.
  struct BidAnswer {
    const char* key;
    std::string value;
    bool failed;
  };
  // Adds the request's success and failure callbacks (the SDK's worker thread): each queues the
  // handler, with what the bid brought, for the main thread, where it runs only if this component
  // still exists.
  template <class Handler>
  void AnswerOnMainThread(Platform::Ads::PrebidSdk::BidRequest& request, Handler handler) const;
  // Main thread, queued from the SDK's callbacks.
  void OnBannerBid(const BidAnswer& answer);
  void OnVideoBid(VideoBid bid, const BidAnswer& answer);
  // Sets the parameter on the mediation unit, unless the unit or the mediation units are missing
  // (logged).
  void Attach(std::string_view operation, AttachParameter attach, std::string_view unitSetting,
              const std::string& adUnitId, const char* key, const std::string& value) const;

  // The settings, or (logged) empty ones when none are installed.
  static const AdManagerSettings& Settings(std::string_view operation);
  static Platform::Ads::PrebidSdk* Sdk(std::string_view operation);
  Platform::Ads::MediationUnits* Units(std::string_view operation) const;

  bool _isRewardedAdInitialized = false;
  bool _isVideoInterstitialAdInitialized = false;
  std::unique_ptr<Platform::Ads::PrebidSdk::BannerBidRequest> _bannerAdRequest;
  std::unique_ptr<Platform::Ads::PrebidSdk::BidRequest> _videoInterstitialAdRequest;
  std::unique_ptr<Platform::Ads::PrebidSdk::BidRequest> _rewardedVideoAdRequest;

  Platform::Ads::MediationUnits* mediationUnits_ = nullptr;
  // Made by the first Init that starts the SDK.
  std::shared_ptr<InitOutcome> initOutcome_;
};

}  // namespace FenraStudio::FenraLibs::AdsManager::Core
