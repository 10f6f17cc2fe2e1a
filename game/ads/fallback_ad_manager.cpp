/*
 * Runs the fallback SDK's banner, interstitial and rewarded ads behind one component. Init
 * configures and starts the SDK, and its completion requests a banner, an interstitial and one
 * rewarded ad per accepted unit id. A state per ad slot keeps a second load from starting beside a
 * running one; a failed load waits and asks again, and a closed full-screen ad asks for its
 * successor. SDK callbacks only queue their work with ThreadDispatcher, which runs it on the main
 * thread. Show calls are refused until HandleInitialized has run.
 */
#include "game/ads/fallback_ad_manager.h"

#include "engine/log.h"
#include "game/ads/ad_log.h"
#include "game/util/routine_manager.h"
#include "game/util/routine_manager_extensions.h"
#include "game/util/thread_dispatcher.h"
#include "game/util/time_helper.h"

#include <fmt/format.h>

#include <algorithm>
#include <exception>
#include <string_view>
#include <utility>

namespace FenraStudio::FenraLibs::AdsManager::Core {

namespace {

using Platform::Ads::FallbackAdError;
using Platform::Ads::FallbackAdPosition;
using Platform::Ads::FallbackAdRequest;
using Platform::Ads::FallbackBannerView;
using Platform::Ads::FallbackInterstitialAd;
using Platform::Ads::FallbackReward;
using Platform::Ads::FallbackRewardedAd;
using Platform::Ads::FallbackSdk;
using Utilities::ThreadDispatcher;

constexpr std::string_view kName = "FallbackAdManager";
constexpr int kBannerRetryCap = 6;
constexpr int kInterstitialRetryCap = 5;
constexpr int kRewardedRetryCap = 6;
// How long a closed rewarded ad waits for a reward that comes after the close.
constexpr float kRewardedCloseWaitSeconds = 1.0f;

void LogAd(Engine::LogLevel level, std::string_view operation, std::string_view message) {
  AdLog::Write(level, kName, operation, message);
}
void Info(std::string_view operation, std::string_view message) { LogAd(Engine::LogLevel::Info, operation, message); }
void Error(std::string_view operation, std::string_view message) { LogAd(Engine::LogLevel::Error, operation, message); }

std::string_view BoolText(bool value) { return value ? "True" : "False"; }

// A missing settings object is logged under the caller's operation name; the callers then go on as
// if nothing were configured.
const AdManagerSettings* Settings(std::string_view operation) {
  const AdManagerSettings* settings = AdManager::ADManagerSettings;
  if (settings == nullptr) Error(operation, "ADManagerSettings is not set; nothing is configured");
  return settings;
}

// Looked up at each use and not kept. Callers return on null before they change their state, so a
// later call can try again.
FallbackSdk* Sdk(std::string_view operation) {
  FallbackSdk* sdk = FallbackSdk::Current();
  if (sdk == nullptr) Error(operation, "no fallback SDK is installed");
  return sdk;
}

// Whether a load completion brought an ad; else logs why not.
bool LoadBroughtAnAd(std::string_view operation, std::string_view kind, bool hasAd,
                     const std::optional<FallbackAdError>& error) {
  // The error is tested first, because a failed load may also come without an ad; the second
  // message is for a completion that brought neither.
  if (error) {
    Error(operation, fmt::format("{} ad failed to load an ad with error : {}", kind, error->ToString()));
    return false;
  }
  if (!hasAd) {
    Error(operation, fmt::format("Unexpected error: {} load event fired with null ad and null error.", kind));
    return false;
  }
  return true;
}

// Unsubscribes a held ad's handlers, destroys it and forgets it.
template <class Ad>
void DestroyHeldAd(std::shared_ptr<Ad>& ad, std::string_view operation, std::string_view message) {
  if (!ad) return;
  Info(operation, message);
  // With the handlers cleared first, nothing that Destroy sets off is taken for an event of a live
  // ad.
  ad->SetEvents({});
  ad->Destroy();
  ad.reset();
}

// A full-screen ad's handlers: each hands its work to `enqueue` (any thread), which runs it on the
// main thread on the target; opened does nothing.
template <class Target>
Platform::Ads::FallbackFullScreenEvents QueuedEvents(std::function<void(std::function<void(Target&)>)> enqueue,
                                                      void (Target::*closed)(),
                                                      void (Target::*failedToShow)(const FallbackAdError&),
                                                      void (Target::*paid)(const FallbackAdManager::AdValue&)) {
  // The handlers copy the member pointers and values, because the queued work runs after the SDK's
  // event call has returned and its reference arguments may be gone.
  Platform::Ads::FallbackFullScreenEvents events;
  events.opened = [] {};
  events.closed = [enqueue, closed] { enqueue([closed](Target& target) { (target.*closed)(); }); };
  events.failedToShow = [enqueue, failedToShow](const FallbackAdError& error) {
    enqueue([failedToShow, error](Target& target) { (target.*failedToShow)(error); });
  };
  events.paid = [enqueue, paid](const FallbackAdManager::AdValue& value) {
    enqueue([paid, value](Target& target) { (target.*paid)(value); });
  };
  return events;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Adapter

void FallbackAdManager::Queue(Engine::WeakRef<FallbackAdManager> self, std::function<void(FallbackAdManager&)> work) {
  ThreadDispatcher::AddActionFor(self, std::move(work));
}

// Waits run on unscaled time, so retries and the wait after a rewarded close go on while the
// game's time scale is zero.
void FallbackAdManager::StartWait(float seconds, std::function<void()> action) {
  Utilities::RoutineManagerExtensions::StartRoutine(
      Utilities::RoutineManager::RunDelayedRoutine(seconds, std::move(action), {},
                                                   Utilities::TimeHelper::UnscaledDeltaTimeFunc()),
      Engine::WeakRef<Engine::Component>(this));
}

// An empty id, which is also the answer without settings, makes RequestBanner and
// TryShowBannerView stop early.
std::string FallbackAdManager::BannerAdUnitId() const {
  const AdManagerSettings* settings = Settings("BannerAdUnitId");
  return settings != nullptr ? settings->FallbackBannerAdUnitId() : std::string();
}

std::string FallbackAdManager::InterstitialAdUnitId() const {
  const AdManagerSettings* settings = Settings("InterstitialAdUnitId");
  return settings != nullptr ? settings->FallbackInterstitialAdUnitId() : std::string();
}

const std::vector<std::string>* FallbackAdManager::RewardedAdUnitIds() {
  constexpr std::string_view kOperation = "RewardedAdUnitIds";
  const std::string_view setting = AdManagerSettings::Names::kFallbackRewardedAdUnitIds;
  // Once built, the list is reused without reading the settings again. A list whose entries were
  // all rejected gives null here, as it did on the first call, but without logging again.
  if (_isRewardedAdUnitListCreated) return _tempRewardedAdUnitIds.empty() ? nullptr : &_tempRewardedAdUnitIds;
  const AdManagerSettings* settings = Settings(kOperation);
  const std::vector<std::string> configured =
      settings != nullptr ? settings->FallbackRewardedAdUnitIds() : std::vector<std::string>{};
  if (configured.empty()) {
    Error(kOperation, fmt::format("{} is EMPTY", setting));
    // The list is not marked as created here, so a later call reads the settings again.
    return nullptr;
  }
  // Empty and repeated ids are logged and left out, the rest keep their order: {"a", "", "a", "b"}
  // logs entries 1 and 2 and yields {"a", "b"}. Each unit thus gets a single element.
  for (std::size_t i = 0; i < configured.size(); ++i) {
    const std::string& id = configured[i];
    if (id.empty()) {
      Error(kOperation, fmt::format("{}[{}] Element is EMPTY!!!", setting, i));
    } else if (std::find(_tempRewardedAdUnitIds.begin(), _tempRewardedAdUnitIds.end(), id) !=
               _tempRewardedAdUnitIds.end()) {
      Error(kOperation, fmt::format("{}[{}] Element is used BEFORE!!!", setting, i));
    } else {
      _tempRewardedAdUnitIds.push_back(id);
    }
  }
  _isRewardedAdUnitListCreated = true;
  if (_tempRewardedAdUnitIds.empty()) {
    Error(kOperation, fmt::format("{} is EMPTY or NULL", setting));
    return nullptr;
  }
  return &_tempRewardedAdUnitIds;
}

void FallbackAdManager::Init(FallbackAdPosition bannerViewPosition, bool initializeBannerView,
                             bool initializeInterstitialAd) {
  // One Init goes through. Without an SDK the state stays NotInitialized, so Init can be called
  // again later.
  if (_initializationState != InitState::NotInitialized) return;
  FallbackSdk* sdk = Sdk("Init");
  if (sdk == nullptr) return;
  // Set before Initialize, so that a second Init during the SDK's start returns at the guard
  // above.
  _initializationState = InitState::Initializing;
  // Kept because HandleInitialized and the later retries have no caller to take these choices
  // from.
  _bannerViewPosition = bannerViewPosition;
  _initializeBannerView = initializeBannerView;
  _initializeInterstitialAd = initializeInterstitialAd;
  sdk->SetiOSAppPauseOnBackground(true);
  sdk->SetRequestConfiguration(Platform::Ads::FallbackRequestConfiguration{});
  const Engine::WeakRef<FallbackAdManager> self(this);
  sdk->Initialize([self] { Queue(self, [](FallbackAdManager& adapter) { adapter.HandleInitialized(); }); });
}

void FallbackAdManager::HandleInitialized() {
  // The state changes before Initialized is raised below, so a listener can call the show methods
  // at once.
  _initializationState = InitState::Initialized;
  // Both requests check their own unit id and switch and do nothing when either is missing.
  // Rewarded ads have no switch: the list of ids alone decides.
  RequestBanner(_bannerViewPosition);
  RequestInterstitialAd();
  if (const std::vector<std::string>* ids = RewardedAdUnitIds(); ids != nullptr && !ids->empty()) {
    Info("HandleInitialized", fmt::format("Rewarded IDs Size : {}", ids->size()));
    _rewardedAdElements.clear();
    _rewardedAdElements.reserve(ids->size());
    for (std::size_t i = 0; i < ids->size(); ++i) {
      // The index must equal the element's place in this vector, since RewardedAdElement::Queue
      // finds it by that index. Holding it by pointer keeps its address fixed when the vector
      // grows, which the waits capturing that address rely on.
      _rewardedAdElements.push_back(std::make_unique<RewardedAdElement>(*this, (*ids)[i], i));
      _rewardedAdElements.back()->RequestRewardedAd();
    }
  }
  Initialized.Raise();
}

// ---------------------------------------------------------------------------------------------
// Banner

void FallbackAdManager::QueueForBannerView(Engine::WeakRef<FallbackAdManager> self,
                                           std::weak_ptr<FallbackBannerView> view,
                                           std::function<void(FallbackAdManager&)> work) {
  Queue(self, [view = std::move(view), work = std::move(work)](FallbackAdManager& adapter) {
    // An event of a view that has since been replaced or destroyed concerns nobody.
    const std::shared_ptr<FallbackBannerView> from = view.lock();
    // The test is made when the work runs, so a view replaced while the event was queued is caught
    // as well. The first condition keeps an expired view from matching an empty _bannerView.
    if (from && from == adapter._bannerView) work(adapter);
  });
}

Platform::Ads::FallbackBannerViewEvents FallbackAdManager::BannerViewEvents(
    const std::shared_ptr<FallbackBannerView>& view) {
  const Engine::WeakRef<FallbackAdManager> self(this);
  // The view keeps these handlers; a shared pointer inside them would keep the view alive through
  // itself.
  const std::weak_ptr<FallbackBannerView> weak = view;
  Platform::Ads::FallbackBannerViewEvents events;
  events.loaded = [self, weak] {
    QueueForBannerView(self, weak, [](FallbackAdManager& adapter) { adapter.HandleBannerViewLoaded(); });
  };
  events.loadFailed = [self, weak](const FallbackAdError& error) {
    QueueForBannerView(self, weak, [error](FallbackAdManager& adapter) { adapter.HandleBannerViewLoadFailed(error); });
  };
  events.clicked = [self, weak] {
    QueueForBannerView(self, weak, [](FallbackAdManager& adapter) { adapter.HandleBannerViewOpened(); });
  };
  events.paid = [self, weak](const AdValue& value) {
    QueueForBannerView(self, weak, [value](FallbackAdManager& adapter) { adapter.HandleBannerViewPaid(value); });
  };
  return events;
}

void FallbackAdManager::RequestBanner(FallbackAdPosition position) {
  constexpr std::string_view kOperation = "RequestBanner";
  const std::string unitId = BannerAdUnitId();
  if (unitId.empty()) return Info(kOperation, "BannerAdUnitId is empty : ");
  if (!_initializeBannerView) return Info(kOperation, fmt::format("_initializeBannerView : {}", BoolText(false)));
  // Passes only while no view is set up, so repeated calls do not build a second one. The retry
  // after a failed load sets the state back before it calls here.
  if (_bannerInitializationState != InitState::NotInitialized) return;
  FallbackSdk* sdk = Sdk(kOperation);
  if (sdk == nullptr) return;
  _bannerInitializationState = InitState::Initializing;
  if (_bannerView) {
    RemoveBannerView();
    // RemoveBannerView leaves the state at NotInitialized, so it is set again; otherwise the state
    // would allow another request while this view is being built.
    _bannerInitializationState = InitState::Initializing;
  }
  Info(kOperation, "Creating banner view.");
  _bannerView = sdk->CreateBannerView(unitId, sdk->AnchoredAdaptiveBannerAdSizeAtFullWidth(), position);
  // The handlers are attached before LoadAd, so that its outcome cannot be missed.
  _bannerView->SetEvents(BannerViewEvents(_bannerView));
  Info(kOperation, "Banner view created.");
  Info(kOperation, "Loading banner ad.");
  _bannerView->LoadAd(FallbackAdRequest{});
  // Initialized means that the view exists and a load was asked for. Whether an ad has arrived is
  // kept apart in _isBannerAdLoaded, so BannerAdInitialized does not promise a banner that can be
  // shown.
  _bannerInitializationState = InitState::Initialized;
  BannerAdInitialized.Raise();
}

void FallbackAdManager::RemoveBannerView() {
  // Both flags are cleared even when no view is held; BannerAdDestroyed is raised only if one was.
  _isBannerAdLoaded = false;
  IsBannerViewVisible = false;
  if (!_bannerView) return;
  _bannerView->SetEvents({});
  _bannerView->Destroy();
  _bannerView.reset();
  // Lets the next RequestBanner, for example from TryShowBannerView, build a new view.
  _bannerInitializationState = InitState::NotInitialized;
  BannerAdDestroyed.Raise();
}

void FallbackAdManager::HandleBannerViewLoaded() {
  Info("HandleBannerViewLoaded", "Banner view loaded an ad with response : " + _bannerView->ResponseInfo());
  // A success ends the row of failures, so the next failure starts again from the first delay.
  _retryAttemptBannerView = 0;
  _isBannerAdLoaded = true;
  // A fresh banner stays out of sight until it is asked for.
  if (!IsBannerViewVisible) _bannerView->Hide();
  BannerViewLoaded.Raise();
}

void FallbackAdManager::HandleBannerViewLoadFailed(const FallbackAdError& error) {
  _isBannerAdLoaded = false;
  // Counts failures in a row: the first passes 1 to RetryDelaySeconds, the second 2, until a load
  // succeeds or DestroyBannerView resets the count.
  const int failures = ++_retryAttemptBannerView;
  Error("HandleBannerViewLoadFailed", "Banner view failed to load an ad with error : " + error.ToString());
  BannerViewLoadFailed.Raise();
  StartWait(AdLog::RetryDelaySeconds(failures, kBannerRetryCap), [this] {
    // The failed view still counts as Initialized, and RequestBanner would return at its state
    // check without this. It then removes the held view and builds a fresh one.
    _bannerInitializationState = InitState::NotInitialized;
    RequestBanner(_bannerViewPosition);
  });
}

// Runs on the view's clicked event, as wired in BannerViewEvents, and passes it on as
// BannerViewClicked.
void FallbackAdManager::HandleBannerViewOpened() { BannerViewClicked.Raise(); }

void FallbackAdManager::HandleBannerViewPaid(const AdValue& value) {
  Info("HandleBannerViewPaid", fmt::format("Banner view paid {} {}.", value.value, value.currencyCode));
  BannerViewAdPaid.Raise(value);
}

// Returns true only when the banner was put on screen by this call. A false answer may have
// started a request, but the banner does not appear by itself once loaded: the caller has to ask
// again.
bool FallbackAdManager::TryShowBannerView() {
  constexpr std::string_view kOperation = "TryShowBannerView";
  if (_initializationState != InitState::Initialized) {
    Engine::Log::Info("{} --> {}() --> {}!", kName, kOperation, AdLog::StateName(_initializationState));
    return false;
  }
  if (BannerAdUnitId().empty()) {
    Info(kOperation, "BannerAdUnitId is empty : ");
    return false;
  }
  if (_bannerInitializationState == InitState::Initialized && _bannerView) {
    // No new request is made here: either the load is still running or the wait after its failure
    // will ask again.
    if (!_isBannerAdLoaded) {
      Info(kOperation, "Not loaded!");
      return false;
    }
    // Set together with Show, because HandleBannerViewLoaded hides the view after a later load
    // unless this flag is set.
    IsBannerViewVisible = true;
    _bannerView->Show();
    BannerViewShown.Raise();
    return true;
  }
  RequestBanner(_bannerViewPosition);
  return false;
}

// The view and its loaded ad are kept, so TryShowBannerView can bring it back without a new load.
void FallbackAdManager::HideBannerView() {
  if (!_bannerView) return;
  _bannerView->Hide();
  IsBannerViewVisible = false;
}

void FallbackAdManager::DestroyBannerView() {
  _retryAttemptBannerView = 0;
  RemoveBannerView();
}

// ---------------------------------------------------------------------------------------------
// Interstitial

void FallbackAdManager::RequestInterstitialAd() {
  constexpr std::string_view kOperation = "RequestInterstitialAd";
  const std::string unitId = InterstitialAdUnitId();
  if (unitId.empty()) return Info(kOperation, "InterstitialAdUnitId is empty : ");
  if (!_initializeInterstitialAd) {
    return Info(kOperation, fmt::format("_initializeInterstitialAd : {}", BoolText(false)));
  }
  // Only NotLoaded lets a request through: a running load, a pending retry and a held ad each turn
  // it away, so callers may ask freely.
  if (_interstitialLoadState != LoadState::NotLoaded) return;
  FallbackSdk* sdk = Sdk(kOperation);
  if (sdk == nullptr) return;
  // Set before the SDK is called, so that further requests stop at the check above. The state then
  // leaves Loading through HandleInterstitialAdLoaded or at the end of the retry wait.
  _interstitialLoadState = LoadState::Loading;
  try {
    // The previous ad is still held after its close or failed show, and is destroyed here before
    // its successor is loaded.
    DestroyInterstitialAd();
    Info(kOperation, "Loading interstitial ad.");
    const Engine::WeakRef<FallbackAdManager> self(this);
    sdk->LoadInterstitialAd(
        unitId, FallbackAdRequest{},
        [self](std::shared_ptr<FallbackInterstitialAd> ad, std::optional<FallbackAdError> error) {
          Queue(self, [ad = std::move(ad), error = std::move(error)](FallbackAdManager& adapter) {
            adapter.HandleInterstitialAdLoaded(ad, error);
          });
        });
  } catch (const std::exception& exception) {
    Engine::Log::Error("RequestInterstitialAd() --> {}", exception.what());
    // No load runs now: retry on the back-off as after a failed load, rather than stay Loading.
    HandleInterstitialLoadFailure();
  }
}

void FallbackAdManager::DestroyInterstitialAd() {
  DestroyHeldAd(_interstitialAd, "RequestInterstitialAd", "Destroying interstitial ad.");
}

void FallbackAdManager::HandleInterstitialAdLoaded(const std::shared_ptr<FallbackInterstitialAd>& ad,
                                                   const std::optional<FallbackAdError>& error) {
  constexpr std::string_view kOperation = "HandleInterstitialAdLoaded";
  if (!LoadBroughtAnAd(kOperation, "Interstitial", ad != nullptr, error)) return HandleInterstitialLoadFailure();
  Info(kOperation, "Interstitial ad loaded with response : " + ad->ResponseInfo());
  _interstitialAd = ad;
  const Engine::WeakRef<FallbackAdManager> self(this);
  _interstitialAd->SetEvents(QueuedEvents<FallbackAdManager>(
      [self](std::function<void(FallbackAdManager&)> work) { Queue(self, std::move(work)); },
      &FallbackAdManager::HandleInterstitialAdClosed, &FallbackAdManager::HandleInterstitialAdFailedToShow,
      &FallbackAdManager::HandleInterstitialAdPaid));
  // A success ends the row of failures, and with the state at Loaded further requests do nothing
  // until the ad is used or found expired.
  _retryAttemptInterstitialAd = 0;
  _interstitialLoadState = LoadState::Loaded;
}

void FallbackAdManager::HandleInterstitialLoadFailure() {
  // The count is captured by value below, so the delay belongs to this failure even if the counter
  // changes before the queued work runs.
  const int failures = ++_retryAttemptInterstitialAd;
  // The wait starts at the dispatcher's next drain; the state stays Loading until it ends.
  Queue(Engine::WeakRef<FallbackAdManager>(this), [failures](FallbackAdManager& adapter) {
    adapter.StartWait(AdLog::RetryDelaySeconds(failures, kInterstitialRetryCap), [&adapter] {
      // RequestInterstitialAd accepts only NotLoaded, so the state has to change before it is
      // called.
      adapter._interstitialLoadState = LoadState::NotLoaded;
      adapter.RequestInterstitialAd();
    });
  });
}

// Asks the held ad itself and not the load state, because a loaded ad can stop being showable.
bool FallbackAdManager::IsInterstitialReady() const {
  return !InterstitialAdUnitId().empty() && _interstitialAd && _interstitialAd->CanShowAd();
}

// When a show starts, the callback is kept until the ad closes (true) or fails to show (false). In
// the other cases it is called with false before this method returns.
void FallbackAdManager::ShowInterstitial(std::function<void(bool)> onComplete) {
  if (_initializationState != InitState::Initialized) {
    Engine::Log::Info("ShowInterstitial() --> Not initialized!");
    if (onComplete) onComplete(false);
    return;
  }
  if (InterstitialAdUnitId().empty()) {
    Info("ShowInterstitial", "InterstitialAdUnitId is empty : ");
    if (onComplete) onComplete(false);
    return;
  }
  if (_interstitialAd && _interstitialAd->CanShowAd()) {
    // Stored before Show, so that the outcome finds it however soon it comes.
    _interstitialAdCallback = std::move(onComplete);
    _interstitialAd->Show();
    return;
  }
  // A held ad that can no longer be shown (it expired) is replaced, rather than kept as loaded.
  if (_interstitialLoadState == LoadState::Loaded && !_interstitialAdCallback) {
    // A stored callback means that a show still waits for its outcome. Its close or failure
    // handler will request the next ad, and a request from here would destroy the one in use.
    _interstitialLoadState = LoadState::NotLoaded;
  }
  // Does nothing while a load or its retry wait is under way. The ad it brings serves a later
  // call, since this one is answered with false right away.
  RequestInterstitialAd();
  if (onComplete) onComplete(false);
}

void FallbackAdManager::ResolveInterstitial(bool shown) {
  // The member is emptied before the call, so a callback that starts another show can store its
  // own without it being wiped afterwards. A moved-from function has no defined content, hence the
  // explicit null.
  std::function<void(bool)> callback = std::move(_interstitialAdCallback);
  _interstitialAdCallback = nullptr;
  if (callback) callback(shown);
}

void FallbackAdManager::HandleInterstitialAdClosed() {
  Info("HandleInterstitialAdClosed", "Interstitial ad full screen content closed.");
  _interstitialLoadState = LoadState::NotLoaded;
  // The next load is asked for before the caller hears of the close, so it is already under way
  // when the callback runs.
  RequestInterstitialAd();
  ResolveInterstitial(true);
}

void FallbackAdManager::HandleInterstitialAdFailedToShow(const FallbackAdError& error) {
  Error("HandleInterstitialAdFailedToShow",
        "Interstitial ad failed to open full screen content with error : " + error.ToString());
  // An ad that failed to show counts as used up: it is replaced like a closed one, and the caller
  // gets false.
  _interstitialLoadState = LoadState::NotLoaded;
  RequestInterstitialAd();
  ResolveInterstitial(false);
}

void FallbackAdManager::HandleInterstitialAdPaid(const AdValue& value) {
  Info("HandleInterstitialAdPaid", fmt::format("Interstitial ad paid {} {}.", value.value, value.currencyCode));
  InterstitialAdPaid.Raise(value);
}

// ---------------------------------------------------------------------------------------------
// Rewarded

bool FallbackAdManager::IsRewardedReady() const {
  // One ready element is enough, because ShowRewardedAd goes through them until one can show.
  return std::any_of(_rewardedAdElements.begin(), _rewardedAdElements.end(),
                     [](const std::unique_ptr<RewardedAdElement>& element) { return element->IsRewardedAdReady(); });
}

void FallbackAdManager::ShowRewardedAd(std::function<void(RewardedAdResult)> callback) {
  if (_initializationState != InitState::Initialized) {
    Engine::Log::Info("{}() --> {}!", "ShowRewardedAd", AdLog::StateName(_initializationState));
    if (callback) callback(RewardedAdResult::NotLoaded);
    return;
  }
  if (_rewardedAdElements.empty()) {
    Engine::Log::Info("ShowRewardedAd() _rewardedAdElements is NULL or EMPTY!");
    if (callback) callback(RewardedAdResult::NotLoaded);
    return;
  }
  // The elements are tried in the order of the configured ids. With the first not ready and the
  // second ready, the first asks for a new ad, the second shows, and a third is not touched.
  for (const std::unique_ptr<RewardedAdElement>& element : _rewardedAdElements) {
    if (element->ShowRewardedAd(callback)) return;
  }
  // Reached only when no element took the callback, so it is still valid here and is called just
  // once.
  if (callback) callback(RewardedAdResult::NotLoaded);
}

FallbackAdManager::RewardedAdElement::RewardedAdElement(FallbackAdManager& parent, std::string rewardedAdUnitId,
                                                         std::size_t index)
    : _parent(&parent), _rewardedAdUnitId(std::move(rewardedAdUnitId)), _index(index) {}

void FallbackAdManager::RewardedAdElement::Queue(Engine::WeakRef<FallbackAdManager> owner, std::size_t index,
                                                 std::function<void(RewardedAdElement&)> work) {
  // The SDK's callbacks carry the index and not a pointer to the element; it is looked up once the
  // work runs, and an index past the end drops the work.
  FallbackAdManager::Queue(owner, [index, work = std::move(work)](FallbackAdManager& adapter) {
    if (index < adapter._rewardedAdElements.size()) work(*adapter._rewardedAdElements[index]);
  });
}

bool FallbackAdManager::RewardedAdElement::IsRewardedAdReady() const { return _rewardedAd && _rewardedAd->CanShowAd(); }

// True means that the show has started and the callback now belongs to this element. On false the
// callback is left as it was, for the next element to use.
bool FallbackAdManager::RewardedAdElement::ShowRewardedAd(std::function<void(RewardedAdResult)>& callback) {
  // HandleRewardedAdClosed decides by this flag whether the show was cancelled, so a reward from
  // an earlier show must not linger.
  _isRewardedAdRewardEarned = false;
  if (_rewardedAdUnitId.empty()) {
    Info("ShowRewardedAd", "RewardedAdUnitId is empty : ");
    return false;
  }
  if (IsRewardedAdReady()) {
    // Taken over before Show, so that a reward or a failure finds it. The caller's copy is
    // cleared, as a moved-from function has no defined content.
    _rewardedAdCallback = std::move(callback);
    callback = nullptr;
    const Engine::WeakRef<FallbackAdManager> owner(_parent);
    const std::size_t index = _index;
    _rewardedAd->Show([owner, index](const FallbackReward& reward) {
      Queue(owner, index, [reward](RewardedAdElement& element) { element.HandleRewardEarned(reward); });
    });
    return true;
  }
  // A held ad that can no longer be shown (it expired) is replaced, rather than kept as loaded;
  // never while a show of this element still waits for its outcome.
  if (_rewardedLoadState == LoadState::Loaded && !_rewardedAdCallback) _rewardedLoadState = LoadState::NotLoaded;
  // Starts a load only if the state is NotLoaded, so a show attempt during a retry wait does not
  // cut that wait short.
  RequestRewardedAd();
  return false;
}

void FallbackAdManager::RewardedAdElement::RequestRewardedAd() {
  constexpr std::string_view kOperation = "RequestRewardedAd";
  if (_rewardedAdUnitId.empty()) return Info(kOperation, "RewardedAdUnitId is empty : ");
  // As with the interstitial, a running load, a pending retry or a held ad turns the request away.
  if (_rewardedLoadState != LoadState::NotLoaded) return;
  FallbackSdk* sdk = Sdk(kOperation);
  if (sdk == nullptr) return;
  _rewardedLoadState = LoadState::Loading;
  try {
    // The ad of the previous show is held until now; destroying it also clears its handlers.
    DestroyRewardedAd();
    Info(kOperation, "Loading rewarded ad.");
    const Engine::WeakRef<FallbackAdManager> owner(_parent);
    const std::size_t index = _index;
    sdk->LoadRewardedAd(_rewardedAdUnitId, FallbackAdRequest{},
                        [owner, index](std::shared_ptr<FallbackRewardedAd> ad, std::optional<FallbackAdError> error) {
                          Queue(owner, index,
                                [ad = std::move(ad), error = std::move(error)](RewardedAdElement& element) {
                                  element.HandleRewardedAdLoaded(ad, error);
                                });
                        });
  } catch (const std::exception& exception) {
    Engine::Log::Error("RequestRewardedAd() --> {}", exception.what());
    // No load runs now: retry on the back-off as after a failed load, rather than stay Loading.
    HandleLoadFailure();
  }
}

void FallbackAdManager::RewardedAdElement::DestroyRewardedAd() {
  DestroyHeldAd(_rewardedAd, "RequestRewardedAd", "Destroying rewarded ad.");
}

void FallbackAdManager::RewardedAdElement::HandleRewardedAdLoaded(const std::shared_ptr<FallbackRewardedAd>& ad,
                                                                  const std::optional<FallbackAdError>& error) {
  constexpr std::string_view kOperation = "HandleRewardedAdLoaded";
  if (!LoadBroughtAnAd(kOperation, "Rewarded", ad != nullptr, error)) return HandleLoadFailure();
  Info(kOperation, "Rewarded ad loaded with response : " + ad->ResponseInfo());
  _rewardedAd = ad;
  // The handlers reach this element through the adapter and its index, so they hold no pointer to
  // either that could dangle.
  const Engine::WeakRef<FallbackAdManager> owner(_parent);
  const std::size_t index = _index;
  _rewardedAd->SetEvents(QueuedEvents<RewardedAdElement>(
      [owner, index](std::function<void(RewardedAdElement&)> work) { Queue(owner, index, std::move(work)); },
      &RewardedAdElement::HandleRewardedAdClosed, &RewardedAdElement::HandleRewardedAdFailedToShow,
      &RewardedAdElement::HandleRewardedAdPaid));
  _rewardedLoadState = LoadState::Loaded;
  _retryAttemptRewardedAd = 0;
  // Raised last, so a listener already finds the ad held, the state Loaded and the failure count
  // at zero.
  _parent->RewardedAdLoaded.Raise();
}

void FallbackAdManager::RewardedAdElement::HandleLoadFailure() {
  // Each element counts its own failures, so one unit that keeps failing does not lengthen the
  // waits of the others.
  const int failures = ++_retryAttemptRewardedAd;
  // The wait starts at the dispatcher's next drain, and a show waiting on this element learns
  // then that there is nothing to show.
  Queue(Engine::WeakRef<FallbackAdManager>(_parent), _index, [failures](RewardedAdElement& element) {
    element._parent->StartWait(AdLog::RetryDelaySeconds(failures, kRewardedRetryCap), [&element] {
      // RequestRewardedAd accepts only NotLoaded, so the state changes first.
      element._rewardedLoadState = LoadState::NotLoaded;
      element.RequestRewardedAd();
    });
    element.Resolve(RewardedAdResult::FailedToLoad);
  });
}

void FallbackAdManager::RewardedAdElement::Resolve(RewardedAdResult result) {
  // Emptied before the call, so that the callback may start a new show on this element. A second
  // Resolve for the same show finds nothing to call, so each show reports one result.
  std::function<void(RewardedAdResult)> callback = std::move(_rewardedAdCallback);
  _rewardedAdCallback = nullptr;
  if (callback) callback(result);
}

void FallbackAdManager::RewardedAdElement::HandleRewardEarned(const FallbackReward& reward) {
  Info("HandleRewardEarned", fmt::format("Rewarded ad granted a reward: {} {}", reward.amount, reward.type));
  // Set before the callback runs, and read when the wait after the close ends. The result goes out
  // at once, without waiting for the ad to close.
  _isRewardedAdRewardEarned = true;
  Resolve(RewardedAdResult::Rewarded);
}

// With a close at 10.0 s and a reward at 10.4 s, the caller gets Rewarded at 10.4 s and the end of
// the wait at 11.0 s only reloads. Without a reward, the caller gets Cancelled at 11.0 s.
void FallbackAdManager::RewardedAdElement::HandleRewardedAdClosed() {
  constexpr std::string_view kOperation = "HandleRewardedAdClosed";
  Info(kOperation, "HandleRewardedAdClosed() called");
  Info(kOperation, "Rewarded Close 1 saniye bekleyecek...");
  // A reward may come after the close: wait for it before calling the show cancelled.
  _parent->StartWait(kRewardedCloseWaitSeconds, [this] {
    Info("HandleRewardedAdClosed",
         fmt::format("Rewarded ad full screen content closed. : {}", BoolText(_isRewardedAdRewardEarned)));
    // The state stays Loaded during the wait, so the closed ad is destroyed and replaced only
    // after a late reward has had its chance.
    _rewardedLoadState = LoadState::NotLoaded;
    RequestRewardedAd();
    if (!_isRewardedAdRewardEarned) Resolve(RewardedAdResult::Cancelled);
  });
}

void FallbackAdManager::RewardedAdElement::HandleRewardedAdFailedToShow(const FallbackAdError& error) {
  Error("HandleRewardedAdFailedToShow", "Rewarded ad failed to open full screen content with error : " + error.ToString());
  // No reward can follow a failed show, so there is no wait here: the next ad is requested and the
  // caller is told at once.
  _rewardedLoadState = LoadState::NotLoaded;
  RequestRewardedAd();
  Resolve(RewardedAdResult::FailedToDisplay);
}

void FallbackAdManager::RewardedAdElement::HandleRewardedAdPaid(const AdValue& value) {
  Info("HandleRewardedAdPaid", fmt::format("Rewarded ad paid {} {}.", value.value, value.currencyCode));
  _parent->RewardedAdPaid.Raise(value);
}

}  // namespace FenraStudio::FenraLibs::AdsManager::Core
