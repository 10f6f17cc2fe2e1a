/*
 * Carries bids from request to mediation load. StartUp polls the SDK until it is ready, then sends
 * the requests whose slots are configured. AnswerOnMainThread queues each answer from the SDK's
 * callback, and its handler attaches the bid or its error to the mediation unit before that unit
 * is created or loaded. Rewarded and interstitial videos share one path, driven by a VideoBidKind
 * row, while the banner has its own. The Init calls and the running start-up share initOutcome_,
 * and mediationUnits_ has to be set by the time an answer is handled, or that bid is dropped.
 */
#include "game/ads/prebid_ad_manager.h"

#include "engine/awaiters.h"
#include "engine/log.h"
#include "game/ads/ad_log.h"
#include "engine/object.h"
#include "game/ads/ad_manager.h"
#include "game/ads/ad_manager_settings.h"
#include "game/util/guard.h"
#include "game/util/scope_exit.h"
#include "game/util/thread_dispatcher.h"
#include "platform/ads/mediation_units.h"

#include <fmt/format.h>

#include <exception>
#include <functional>
#include <utility>

namespace FenraStudio::FenraLibs::AdsManager::Core {
namespace {

using Platform::Ads::MediationUnits;
using Platform::Ads::PrebidSdk;
using BidError = PrebidSdk::BidError;
using BidResponse = PrebidSdk::BidResponse;

// The ad library's form: "{class} --> {operation}() --> {message}".
std::string Operation(std::string_view operation) { return fmt::format("PrebidAdManager --> {}", operation); }

void Log(Engine::LogLevel level, std::string_view operation, std::string_view message) {
  AdLog::Write(level, "PrebidAdManager", operation, message);
}

// Whether the identifier is set; an empty one is logged by its setting's name.
bool Configured(std::string_view operation, std::string_view settingName, const std::string& id) {
  if (!id.empty()) return true;
  return Fenra::Guard::Warn(Operation(operation), fmt::format("{} is : ", settingName), false);
}

}  // namespace

// One row for each kind of video bid, so that requesting, answering and loading run the same steps
// for both. The flag, the stored request, the settings getters and the unit calls are pointers to
// members, so a row holds no identifier and no state of a particular adapter.
struct PrebidAdManager::VideoBidKind {
  const char* requestOperation;
  const char* loadOperation;
  bool PrebidAdManager::*requested;
  std::unique_ptr<PrebidSdk::BidRequest> PrebidAdManager::*request;
  const std::string& (AdManagerSettings::*slotId)() const;
  const char* slotSetting;
  const std::string& (AdManagerSettings::*mediationUnitId)() const;
  const char* mediationUnitSetting;
  AttachParameter attach;
  void (MediationUnits::*load)(const std::string&);
  // None: that outcome is not logged.
  const char* succeededLine;
  const char* failedLine;
};

// The callbacks touch nothing of this component: they copy the answer and a weak reference into a
// queued action, and the reference is resolved when that action runs. Calling the handler straight
// from a callback would reach the mediation units on the wrong thread. Add the callbacks before
// the request is sent, so that a quick answer finds them.
template <class Handler>
void PrebidAdManager::AnswerOnMainThread(PrebidSdk::BidRequest& request, Handler handler) const {
  const Engine::WeakRef<PrebidAdManager> weak(this);
  const auto queue = [weak, handler](BidAnswer answer) {
    Utilities::ThreadDispatcher::AddAction([weak, handler, answer] {
      if (PrebidAdManager* live = weak.Get()) handler(*live, answer);
    });
  };
  request.AddFailureCallback([queue](const BidError& error) {
    queue(BidAnswer{Platform::Ads::kPrebidBidErrorParameterKey, error.message, true});
  });
  request.AddSuccessCallback([queue](const BidResponse& response) {
    queue(BidAnswer{Platform::Ads::kPrebidBidResponseParameterKey, response.text, false});
  });
}

// The rows are filled by position, so their values must keep the field order of VideoBidKind.
// Several neighbouring fields share the type const char*, and swapping two of those would still
// compile.
const PrebidAdManager::VideoBidKind& PrebidAdManager::KindOf(VideoBid bid) {
  static const VideoBidKind kRewarded{"RequestRewardedVideo",
                                      "LoadMediationRewardedAd",
                                      &PrebidAdManager::_isRewardedAdInitialized,
                                      &PrebidAdManager::_rewardedVideoAdRequest,
                                      &AdManagerSettings::PrebidRewardedVideoSlotId,
                                      "PrebidRewardedVideoSlotId",
                                      &AdManagerSettings::MediationRewardedAdUnitId,
                                      "MediationRewardedAdUnitId",
                                      &MediationUnits::SetRewardedLocalExtraParameter,
                                      &MediationUnits::LoadRewardedAd,
                                      "Rewarded video bid received",
                                      "Rewarded video bid request failed"};
  static const VideoBidKind kInterstitial{"RequestVideoInterstitial",
                                          "LoadMediationVideoInterstitialAd",
                                          &PrebidAdManager::_isVideoInterstitialAdInitialized,
                                          &PrebidAdManager::_videoInterstitialAdRequest,
                                          &AdManagerSettings::PrebidVideoInterstitialSlotId,
                                          "PrebidVideoInterstitialSlotId",
                                          &AdManagerSettings::MediationInterstitialAdUnitId,
                                          "MediationInterstitialAdUnitId",
                                          &MediationUnits::SetInterstitialLocalExtraParameter,
                                          &MediationUnits::LoadInterstitial,
                                          nullptr,
                                          nullptr};
  return bid == VideoBid::Rewarded ? kRewarded : kInterstitial;
}

// The result is a reference, so the empty fallback is a static that outlives the call.
const AdManagerSettings& PrebidAdManager::Settings(std::string_view operation) {
  if (AdManager::ADManagerSettings != nullptr) return *AdManager::ADManagerSettings;
  static const AdManagerSettings kNothingConfigured;
  Fenra::Guard::Warn(Operation(operation), "no ad settings are installed: nothing is configured");
  return kNothingConfigured;
}

PrebidSdk* PrebidAdManager::Sdk(std::string_view operation) {
  PrebidSdk* sdk = PrebidSdk::Current();
  if (sdk == nullptr) Fenra::Guard::Fail(Operation(operation), "no pre-bid SDK is installed");
  return sdk;
}

MediationUnits* PrebidAdManager::Units(std::string_view operation) const {
  if (mediationUnits_ == nullptr) Fenra::Guard::Fail(Operation(operation), "the mediation units are not set");
  return mediationUnits_;
}

// The source is taken by value, so the coroutine keeps its own copy while it waits. That copy must
// share its state with the one in InitOutcome::waiting, through which the answer arrives. Init
// itself is no coroutine, so its checks run on the call, whether or not the task is awaited.
Engine::Task<bool> PrebidAdManager::AwaitResult(Engine::CompletionSource<bool> result) {
  const bool initialized = co_await result;
  co_return initialized;
}

// The first answer wins: after a successful start-up the scope exit still calls Finish(false),
// which returns here without effect. The result is stored before the waiters are told, so a caller
// that resumes at once and calls Init again reads the result instead of growing the list being
// walked.
void PrebidAdManager::InitOutcome::Finish(bool initialized) {
  if (result.has_value()) return;
  result = initialized;
  for (const Engine::CompletionSource<bool>& waiter : waiting) waiter.SetResult(initialized);
  waiting.clear();
}

Engine::Task<bool> PrebidAdManager::Init(bool initializeBannerView, bool initializeInterstitial) {
  Engine::CompletionSource<bool> result;
  if (initOutcome_) {
    if (initOutcome_->result.has_value()) {
      result.SetResult(*initOutcome_->result);
    } else {
      initOutcome_->waiting.push_back(result);
    }
    return AwaitResult(result);
  }
  // These early refusals leave initOutcome_ unset, so they don't count as the one start-up: an
  // Init made after the app id or the SDK has arrived can still start it.
  if (!Configured("Init", "PrebidAppId", Settings("Init").PrebidAppId()) || Sdk("Init") == nullptr) {
    result.SetResult(false);
    return AwaitResult(result);
  }
  initOutcome_ = std::make_shared<InitOutcome>();
  // Registered before the start-up begins. If the SDK is ready already, StartUp may finish without
  // waiting, and a source added after that would never be answered.
  initOutcome_->waiting.push_back(result);
  StartTask(StartUp(initializeBannerView, initializeInterstitial, initOutcome_));
  return AwaitResult(result);
}

Engine::Task<void> PrebidAdManager::StartUp(bool initializeBannerView, bool initializeInterstitial,
                                            std::shared_ptr<InitOutcome> outcome) {
  // However this ends before the bids are requested (a failure, this component going), the callers
  // hear false; a result already given stays.
  const Fenra::ScopeExit unfinished([outcome] { outcome->Finish(false); });
  PrebidSdk* sdk = Sdk("Init");
  if (sdk == nullptr) co_return;
  sdk->Initialize(Settings("Init").PrebidAppId());
  sdk->SetRichMediaPolicy(PrebidSdk::RichMediaPolicy::Custom);
  sdk->SetAdNetwork(PrebidSdk::AdNetwork::Mediation);
  sdk->SetMraidVersions({"1.0", "2.0", "3.0"});
  // The first check comes without a delay, the later ones kInitializedCheckMs apart: an SDK that
  // gets ready after 2.5 s is missed at 0, 1 and 2 s and noticed at about 3 s.
  while (!sdk->IsInitialized()) {
    co_await Engine::DelayMs(kInitializedCheckMs);
    // Looked up again after each delay rather than kept, so an SDK uninstalled during the wait
    // ends the start-up, and the scope exit answers false.
    sdk = Sdk("Init");
    if (sdk == nullptr) co_return;
  }

  // Read only after the wait, so settings changed meanwhile count. The rewarded bid depends on its
  // slot alone; the banner and the interstitial also need the caller's flag.
  const AdManagerSettings& settings = Settings("Init");
  if (!settings.PrebidRewardedVideoSlotId().empty()) RequestRewardedVideo();
  if (initializeBannerView && !settings.PrebidBannerSlotId().empty()) RequestBanner();
  if (initializeInterstitial && !settings.PrebidVideoInterstitialSlotId().empty()) RequestVideoInterstitial();
  if (settings.IsPrebidTestModeActive()) {
    sdk->SetTestMode(true);
    sdk->EnableLogging(true);
  }
  Log(Engine::LogLevel::Info, "Init", "Prebid SDK initialized, bids requested");
  // True says that the start-up got through its requests, not that a bid has come back.
  outcome->Finish(true);
}

void PrebidAdManager::RequestBanner() {
  constexpr std::string_view kOperation = "RequestBanner";
  const std::string& slotId = Settings(kOperation).PrebidBannerSlotId();
  if (!Configured(kOperation, "PrebidBannerSlotId", slotId)) return;
  PrebidSdk* sdk = Sdk(kOperation);
  if (sdk == nullptr) return;
  try {
    // Unlike the video bids, a banner can be requested repeatedly; the previous request gives up
    // its fetch manager before the new one replaces it.
    if (_bannerAdRequest) _bannerAdRequest->ReleaseFetchManager();
    _bannerAdRequest = sdk->NewBannerBidRequest(kBannerWidth, kBannerHeight, slotId);
    if (!_bannerAdRequest) return Fenra::Guard::Fail(Operation(kOperation), "the SDK made no request");
    AnswerOnMainThread(*_bannerAdRequest,
                       [](PrebidAdManager& adapter, const BidAnswer& answer) { adapter.OnBannerBid(answer); });
    _bannerAdRequest->Send();
  } catch (const std::exception& failure) {
    Fenra::Guard::Fail(Operation(kOperation), failure.what());
  }
}

void PrebidAdManager::OnBannerBid(const BidAnswer& answer) {
  constexpr std::string_view kOperation = "RequestBanner";
  if (answer.failed) {
    Log(Engine::LogLevel::Warning, kOperation, fmt::format("Banner bid request failed: {}", answer.value));
  } else {
    Log(Engine::LogLevel::Info, kOperation, "Banner bid request succeeded");
  }
  // Runs for a failed bid too: the error then travels under its own key, and the banner is still
  // created. Attaching comes first so that the parameter is already on the unit when it is
  // created.
  Attach(kOperation, &MediationUnits::SetBannerLocalExtraParameter, "MediationBannerAdUnitId",
         Settings(kOperation).MediationBannerAdUnitId(), answer.key, answer.value);
  CreateMediationBannerAd();
}

void PrebidAdManager::RequestVideoInterstitial() { RequestVideo(VideoBid::Interstitial); }

void PrebidAdManager::RequestRewardedVideo() { RequestVideo(VideoBid::Rewarded); }

void PrebidAdManager::RequestVideo(VideoBid bid) {
  const VideoBidKind& kind = KindOf(bid);
  // Each kind is requested from the SDK once. The first RequestRewardedVideo sends a bid request;
  // a second one only loads the mediation unit again.
  if (this->*kind.requested) return LoadMediationVideoAd(bid);
  const std::string& slotId = (Settings(kind.requestOperation).*kind.slotId)();
  if (!Configured(kind.requestOperation, kind.slotSetting, slotId)) return;
  PrebidSdk* sdk = Sdk(kind.requestOperation);
  if (sdk == nullptr) return;
  // Set after the checks and before the attempt. A call without a slot or an SDK leaves the flag
  // clear and may be repeated, while an attempt that fails below still counts, so the next call
  // goes straight to the mediation load.
  this->*kind.requested = true;
  try {
    std::unique_ptr<PrebidSdk::BidRequest> request = sdk->NewVideoBidRequest(kVideoWidth, kVideoHeight, slotId);
    if (!request) return Fenra::Guard::Fail(Operation(kind.requestOperation), "the SDK made no request");
    AnswerOnMainThread(*request,
                       [bid](PrebidAdManager& adapter, const BidAnswer& answer) { adapter.OnVideoBid(bid, answer); });
    std::unique_ptr<PrebidSdk::BidRequest>& stored = this->*kind.request;
    // The member takes ownership before Send, so the request outlives this function while its
    // answer is pending. Moving the pointer leaves the request itself, and the callbacks added to
    // it, in place.
    stored = std::move(request);
    stored->Send();
  } catch (const std::exception& failure) {
    Fenra::Guard::Fail(Operation(kind.requestOperation), failure.what());
  }
}

void PrebidAdManager::OnVideoBid(VideoBid bid, const BidAnswer& answer) {
  const VideoBidKind& kind = KindOf(bid);
  Attach(kind.requestOperation, kind.attach, kind.mediationUnitSetting,
         (Settings(kind.requestOperation).*kind.mediationUnitId)(), answer.key, answer.value);
  // Must follow Attach: the load is what uses the parameter. It also runs after a failed bid, so
  // the mediation unit is loaded either way.
  LoadMediationVideoAd(bid);
  if (answer.failed && kind.failedLine != nullptr) {
    Log(Engine::LogLevel::Warning, kind.requestOperation, fmt::format("{}: {}", kind.failedLine, answer.value));
  } else if (!answer.failed && kind.succeededLine != nullptr) {
    Log(Engine::LogLevel::Info, kind.requestOperation, kind.succeededLine);
  }
}

void PrebidAdManager::Attach(std::string_view operation, AttachParameter attach, std::string_view unitSetting,
                             const std::string& adUnitId, const char* key, const std::string& value) const {
  if (!Configured(operation, unitSetting, adUnitId)) return;
  // Fetched when the answer is handled, not when the bid was requested, so units cleared in
  // between are noticed here.
  MediationUnits* units = Units(operation);
  if (units == nullptr) return;
  (units->*attach)(adUnitId, key, value);
}

void PrebidAdManager::CreateMediationBannerAd() {
  constexpr std::string_view kOperation = "CreateMediationBannerAd";
  const AdManagerSettings& settings = Settings(kOperation);
  // An empty pre-bid slot means this adapter has no banner to feed, so it returns without a log
  // line; a missing mediation unit id, checked next, is logged.
  if (settings.PrebidBannerSlotId().empty()) return;
  const std::string& adUnitId = settings.MediationBannerAdUnitId();
  if (!Configured(kOperation, "MediationBannerAdUnitId", adUnitId)) return;
  MediationUnits* units = Units(kOperation);
  if (units == nullptr) return;
  // At the bottom centre whatever position the mediation adapter was given.
  units->CreateBanner(adUnitId, Platform::Ads::MediationBannerPosition::BottomCenter);
  units->SetBannerPlacement(adUnitId, kBannerPlacement);
}

void PrebidAdManager::LoadMediationVideoInterstitialAd() { LoadMediationVideoAd(VideoBid::Interstitial); }

void PrebidAdManager::LoadMediationRewardedAd() { LoadMediationVideoAd(VideoBid::Rewarded); }

void PrebidAdManager::LoadMediationVideoAd(VideoBid bid) {
  const VideoBidKind& kind = KindOf(bid);
  const AdManagerSettings& settings = Settings(kind.loadOperation);
  // Same rule as for the banner: no pre-bid slot, no load and no log line. This matters for the
  // public load methods, which can be called without any request before them.
  if ((settings.*kind.slotId)().empty()) return;
  const std::string& adUnitId = (settings.*kind.mediationUnitId)();
  if (!Configured(kind.loadOperation, kind.mediationUnitSetting, adUnitId)) return;
  MediationUnits* units = Units(kind.loadOperation);
  if (units == nullptr) return;
  (units->*kind.load)(adUnitId);
}

}  // namespace FenraStudio::FenraLibs::AdsManager::Core
