/*
 * Runs banner, interstitial and rewarded units on one ad SDK, as small state machines moved on by
 * the SDK's events. Init configures and starts the SDK, whose initialised event sets up the three
 * kinds; a setup that goes through subscribes its handlers and asks for a first load. A show
 * request either reaches the SDK or is turned down at once, and a full-screen show keeps its
 * caller's callback until an SDK event settles it. The state checks at the top of the methods also
 * guard sdk_, which stays null until Init finds an SDK.
 */
#include "game/ads/mediation_ad_manager.h"

#include "engine/log.h"
#include "game/ads/ad_log.h"
#include "game/ads/ad_manager_settings.h"
#include "game/util/routine_manager.h"
#include "game/util/routine_manager_extensions.h"
#include "game/util/time_helper.h"

#include <utility>

namespace FenraStudio::FenraLibs::AdsManager::Core {
namespace {

using Utilities::RoutineManager;
using Utilities::RoutineManagerExtensions;
using Utilities::TimeHelper;
using Names = AdManagerSettings::Names;

// Caps the wait, not the number of tries: failures in a row wait 2, 4, 8, 16, 32 and then 32
// seconds again, for as long as loading keeps failing.
constexpr int kRetryExponentCap = 5;

void Write(Engine::LogLevel level, std::string_view operation, std::string_view message) {
  AdLog::Write(level, MediationAdManager::kName, operation, message);
}

// The settings' value, or empty (logged) when no settings are installed.
std::string FromSettings(std::string_view getter, const std::string& (AdManagerSettings::*read)() const) {
  const AdManagerSettings* settings = AdManager::ADManagerSettings;
  if (settings == nullptr) {
    Write(Engine::LogLevel::Warning, getter, "no ad settings are installed");
    return {};
  }
  return (settings->*read)();
}

}  // namespace

std::string MediationAdManager::BannerAdUnitId() const {
  return FromSettings("BannerAdUnitId", &AdManagerSettings::MediationBannerAdUnitId);
}

std::string MediationAdManager::InterstitialAdUnitId() const {
  return FromSettings("InterstitialAdUnitId", &AdManagerSettings::MediationInterstitialAdUnitId);
}

std::string MediationAdManager::RewardedAdUnitId() const {
  return FromSettings("RewardedAdUnitId", &AdManagerSettings::MediationRewardedAdUnitId);
}

std::string MediationAdManager::UnitIdFor(std::string_view operation, std::string unitId,
                                          const char* settingName) const {
  if (unitId.empty()) Write(Engine::LogLevel::Warning, operation, fmt::format("{} is : {}", settingName, unitId));
  return unitId;
}

// Callers raise their counter before calling, so attempt starts at 1 and the shortest wait is 2
// seconds. Unscaled time keeps the wait running while the game's time scale is zero. Only the
// banner keeps the handle, because only the banner can be destroyed in the middle of a wait.
Engine::RoutineHandle MediationAdManager::RetryAfter(int attempt, std::function<void()> action) {
  const float delay = AdLog::RetryDelaySeconds(attempt, kRetryExponentCap);
  return RoutineManagerExtensions::StartRoutine(
      RoutineManager::RunDelayedRoutine(delay, std::move(action), {}, TimeHelper::UnscaledDeltaTimeFunc()), this);
}

void MediationAdManager::SetMuted(bool muted) const {
  if (_audioMuteStateSetter) _audioMuteStateSetter(muted);
}

void MediationAdManager::ResolveInterstitial(bool shown) {
  // The callback is taken out and the member emptied before the call, because the callback may ask
  // for another interstitial at once and store a new one here; clearing afterwards would lose it.
  // A second resolve for the same show then does nothing.
  auto callback = std::move(_interstitialShown);
  _interstitialShown = nullptr;
  if (callback) callback(shown);
}

void MediationAdManager::ResolveRewarded(RewardedAdResult result) {
  // Same order as in ResolveInterstitial. A failed load, a failed display, a reward or a hide can
  // get here, and the first takes the callback.
  auto callback = std::move(_rewardedAdCallback);
  _rewardedAdCallback = nullptr;
  if (callback) callback(result);
}

// Start-up.

void MediationAdManager::Init(Platform::Ads::MediationBannerPosition bannerPosition, bool initializeBannerView,
                              bool initializeInterstitialAd, std::optional<Engine::Color> bannerBackgroundColor,
                              std::function<void(bool)> audioMuteStateSetter, bool cmpDoNotSell,
                              bool hasUserConsent) {
  // Any other state means a start is under way or done. The missing-SDK return below leaves the
  // state alone, so Init can be called again once an SDK is installed.
  if (_initializationState != InitState::NotInitialized) return;
  Platform::Ads::MediationSdk* sdk = Platform::Ads::MediationSdk::Current();
  if (sdk == nullptr) {
    Write(Engine::LogLevel::Error, "Init", "no mediation SDK is installed");
    return;
  }
  sdk_ = sdk;
  _bannerPosition = bannerPosition;
  _initializationState = InitState::Initializing;
  _bannerBackgroundColor = bannerBackgroundColor;
  _audioMuteStateSetter = std::move(audioMuteStateSetter);
  _initializeBannerView = initializeBannerView;
  _initializeInterstitialAd = initializeInterstitialAd;
  // Subscribed before InitializeSdk, with the state already at Initializing, so an SDK that
  // answers during that call is still heard. By then the fields the setups read, such as the
  // banner position and switches, are filled in.
  sdkInitialized_ = sdk_->OnSdkInitializedEvent().Subscribe(
      [this](const Platform::Ads::MediationSdkConfiguration&) { OnSdkInitialized(); });
  const AdManagerSettings* settings = AdManager::ADManagerSettings;
  if (settings == nullptr) Write(Engine::LogLevel::Warning, "Init", "no ad settings are installed");
  sdk_->SetSdkKey(settings != nullptr ? settings->MediationSdkKey() : std::string());
  sdk_->SetHasUserConsent(hasUserConsent);
  sdk_->SetDoNotSell(cmpDoNotSell);
  sdk_->SetCreativeDebuggerEnabled(false);
  sdk_->InitializeSdk();
}

void MediationAdManager::OnSdkInitialized() {
  if (_initializationState != InitState::Initializing) return;
  InitializeBannerAds();
  InitializeInterstitialAds();
  InitializeRewardedAds();
  // Set after the three setups and before the event, so a listener of Initialized can ask for an
  // ad straight away without being turned away by the state check.
  _initializationState = InitState::Initialized;
  Initialized.Raise();
}

void MediationAdManager::ShowMediationDebugger() {
  if (_initializationState != InitState::Initialized) return;
  sdk_->ShowMediationDebugger();
}

// Banner.

void MediationAdManager::InitializeBannerAds() {
  const std::string unitId = UnitIdFor("InitializeBannerAds", BannerAdUnitId(), Names::kMediationBannerAdUnitId);
  // The early returns leave the banner state at NotInitialized, so TryShowBanner comes back here
  // each time it is called; with the banner switched off in Init, it keeps returning false.
  if (unitId.empty()) return;
  if (!_initializeBannerView) {
    Write(Engine::LogLevel::Info, "InitializeBannerAds", "InitializeBannerView is : False");
    return;
  }
  if (_bannerInitializationState != InitState::NotInitialized) return;
  _bannerInitializationState = InitState::Initializing;
  // Handlers go in before CreateBanner and LoadBanner, so no early load result is missed. They
  // have a list of their own so that DestroyBanner can drop them without touching the other kinds.
  auto& events = sdk_->Banner();
  bannerHandlers_.push_back(events.OnAdLoadedEvent.Subscribe([this](const std::string&, const AdInfo&) {
    OnBannerLoadedEvent();
  }));
  bannerHandlers_.push_back(events.OnAdLoadFailedEvent.Subscribe(
      [this](const std::string&, const Platform::Ads::MediationErrorInfo&) { OnBannerAdLoadFailedEvent(); }));
  bannerHandlers_.push_back(events.OnAdClickedEvent.Subscribe([this](const std::string&, const AdInfo&) {
    OnBannerAdClickedEvent();
  }));
  bannerHandlers_.push_back(events.OnAdRevenuePaidEvent.Subscribe(
      [this](const std::string& adUnitId, const AdInfo& info) { AdRevenuePaid.Raise(adUnitId, info); }));
  sdk_->CreateBanner(unitId, _bannerPosition);
  sdk_->SetBannerBackgroundColor(unitId, _bannerBackgroundColor.value_or(Engine::Color{1, 1, 1, 0}));
  sdk_->LoadBanner(unitId);
  _bannerInitializationState = InitState::Initialized;
  BannerAdInitialized.Raise();
}

void MediationAdManager::OnBannerLoadedEvent() {
  // A success ends the run of failures, so the next failure waits 2 seconds again, not the 32 a
  // long run had reached.
  _retryAttemptBanner = 0;
  _isBannerAdLoaded = true;
  BannerAdLoaded.Raise();
}

void MediationAdManager::OnBannerAdLoadFailedEvent() {
  _isBannerAdLoaded = false;
  BannerAdLoadFailed.Raise();
  ++_retryAttemptBanner;
  bannerRetry_ = RetryAfter(_retryAttemptBanner, [this] {
    // Read when the wait ends, not when it starts, so a unit id changed meanwhile is used; an
    // empty one ends the retries.
    const std::string unitId = UnitIdFor("LoadBanner", BannerAdUnitId(), Names::kMediationBannerAdUnitId);
    if (!unitId.empty()) sdk_->LoadBanner(unitId);
  });
}

void MediationAdManager::OnBannerAdClickedEvent() { BannerAdClicked.Raise(); }

bool MediationAdManager::TryShowBanner() {
  if (_initializationState != InitState::Initialized) {
    Engine::Log::Write(Engine::LogLevel::Warning,
                       fmt::format("{0} --> {1}() --> {2}!", kName, "TryShowBanner", AdLog::StateName(_initializationState)));
    return false;
  }
  const std::string unitId = UnitIdFor("TryShowBanner", BannerAdUnitId(), Names::kMediationBannerAdUnitId);
  if (unitId.empty()) return false;
  // Reached after DestroyBanner, or when the first setup stopped early. The setup only starts a
  // load, so this call answers false and the caller has to ask again once BannerAdLoaded has been
  // raised.
  if (_bannerInitializationState == InitState::NotInitialized) {
    InitializeBannerAds();
    return false;
  }
  if (!_isBannerAdLoaded) {
    Write(Engine::LogLevel::Info, "TryShowBanner", "Not loaded!");
    return false;
  }
  IsBannerAdVisible = true;
  sdk_->ShowBanner(unitId);
  BannerAdShown.Raise();
  return true;
}

void MediationAdManager::HideBanner() {
  // Cleared even before Init has found an SDK. The loaded flag is kept, so a later TryShowBanner
  // can show the banner without a new load.
  IsBannerAdVisible = false;
  if (sdk_ == nullptr) return;
  const std::string unitId = UnitIdFor("HideBanner", BannerAdUnitId(), Names::kMediationBannerAdUnitId);
  if (!unitId.empty()) sdk_->HideBanner(unitId);
}

void MediationAdManager::DestroyBanner() {
  _retryAttemptBanner = 0;
  _isBannerAdLoaded = false;
  IsBannerAdVisible = false;
  // A new InitializeBannerAds adds a full set of handlers, so the old set must go or each banner
  // event would be handled twice.
  bannerHandlers_.clear();
  // The destroyed banner's wait would load the next banner out of turn.
  RoutineManagerExtensions::StopRoutine(bannerRetry_, this);
  bannerRetry_ = {};
  if (sdk_ != nullptr) {
    const std::string unitId = UnitIdFor("DestroyBanner", BannerAdUnitId(), Names::kMediationBannerAdUnitId);
    if (!unitId.empty()) sdk_->DestroyBanner(unitId);
  }
  // Back to NotInitialized, so that the next TryShowBanner runs the whole setup instead of
  // stopping at the not-loaded check.
  _bannerInitializationState = InitState::NotInitialized;
  BannerAdDestroyed.Raise();
}

// Interstitial.

void MediationAdManager::InitializeInterstitialAds() {
  const std::string unitId =
      UnitIdFor("InitializeInterstitialAds", InterstitialAdUnitId(), Names::kMediationInterstitialAdUnitId);
  if (unitId.empty()) return;
  if (!_initializeInterstitialAd) {
    Write(Engine::LogLevel::Info, "InitializeInterstitialAds", "InitializeInterstitialAd is : False");
    return;
  }
  if (_interstitialInitializationState != InitState::NotInitialized) return;
  _interstitialInitializationState = InitState::Initializing;
  auto& events = sdk_->Interstitial();
  interstitialHandlers_.push_back(events.OnAdLoadedEvent.Subscribe([this](const std::string&, const AdInfo&) {
    OnInterstitialLoadedEvent();
  }));
  interstitialHandlers_.push_back(events.OnAdLoadFailedEvent.Subscribe(
      [this](const std::string&, const Platform::Ads::MediationErrorInfo&) { OnInterstitialLoadFailedEvent(); }));
  interstitialHandlers_.push_back(events.OnAdDisplayFailedEvent.Subscribe(
      [this](const std::string&, const Platform::Ads::MediationErrorInfo&, const AdInfo&) {
        OnInterstitialFailedToDisplayEvent();
      }));
  interstitialHandlers_.push_back(events.OnAdHiddenEvent.Subscribe([this](const std::string&, const AdInfo&) {
    OnInterstitialDismissedEvent();
  }));
  // Only the revenue event counts an impression: the displayed event of the same ad does not.
  interstitialHandlers_.push_back(events.OnAdRevenuePaidEvent.Subscribe(
      [this](const std::string& adUnitId, const AdInfo& info) { AdRevenuePaid.Raise(adUnitId, info); }));
  // Must come before LoadInterstitial, which does nothing until the state is Initialized.
  _interstitialInitializationState = InitState::Initialized;
  LoadInterstitial();
}

void MediationAdManager::LoadInterstitial() {
  const std::string unitId =
      UnitIdFor("LoadInterstitial", InterstitialAdUnitId(), Names::kMediationInterstitialAdUnitId);
  if (unitId.empty()) return;
  // One load at a time: a request while one is running, waiting to retry or already loaded is
  // dropped.
  if (_interstitialInitializationState != InitState::Initialized || _interstitialLoadState != LoadState::NotLoaded) {
    return;
  }
  _interstitialLoadState = LoadState::Loading;
  sdk_->LoadInterstitial(unitId);
}

void MediationAdManager::OnInterstitialLoadedEvent() {
  _retryAttemptInterstitial = 0;
  _interstitialLoadState = LoadState::Loaded;
}

void MediationAdManager::OnInterstitialLoadFailedEvent() {
  ++_retryAttemptInterstitial;
  // The state stays Loading through the wait, so no other load starts meanwhile.
  RetryAfter(_retryAttemptInterstitial, [this] {
    // Released only now, because LoadInterstitial refuses any state but NotLoaded. The third
    // failure in a row, for example, raises the counter to 3 and gets here after 8 seconds.
    _interstitialLoadState = LoadState::NotLoaded;
    LoadInterstitial();
  });
}

bool MediationAdManager::IsInterstitialReady() const {
  if (_interstitialInitializationState != InitState::Initialized) return false;
  // Read without UnitIdFor, so polling does not log its empty-id warning each time. The SDK, not
  // _interstitialLoadState, has the last word on readiness.
  const std::string unitId = InterstitialAdUnitId();
  return !unitId.empty() && sdk_->IsInterstitialReady(unitId);
}

void MediationAdManager::ShowInterstitial(std::function<void(bool)> onComplete) {
  // The refusals below answer onComplete(false) themselves; only an ad handed to the SDK keeps the
  // callback, for OnInterstitialDismissedEvent or OnInterstitialFailedToDisplayEvent to resolve.
  if (_initializationState != InitState::Initialized) {
    Engine::Log::Operation(Engine::LogLevel::Warning, "ShowInterstitial", "Not initialized!");
    if (onComplete) onComplete(false);
    return;
  }
  const std::string unitId =
      UnitIdFor("ShowInterstitial", InterstitialAdUnitId(), Names::kMediationInterstitialAdUnitId);
  if (unitId.empty()) {
    if (onComplete) onComplete(false);
    return;
  }
  if (_interstitialInitializationState == InitState::NotInitialized) {
    InitializeInterstitialAds();
    if (onComplete) onComplete(false);
    return;
  }
  if (IsInterstitialReady()) {
    // Stored and muted before the SDK call, since the SDK may report a failed display during it,
    // and that handler has to find the callback and undo the mute.
    _interstitialShown = std::move(onComplete);
    SetMuted(true);
    sdk_->ShowInterstitial(unitId);
    return;
  }
  LoadInterstitial();
  if (onComplete) onComplete(false);
}

void MediationAdManager::OnInterstitialFailedToDisplayEvent() {
  // The state goes back to NotLoaded first, or LoadInterstitial would refuse. The sound returns
  // before the callback runs, so the caller goes on with the game audible.
  _interstitialLoadState = LoadState::NotLoaded;
  LoadInterstitial();
  SetMuted(false);
  ResolveInterstitial(false);
}

void MediationAdManager::OnInterstitialDismissedEvent() {
  _interstitialLoadState = LoadState::NotLoaded;
  LoadInterstitial();
  SetMuted(false);
  ResolveInterstitial(true);
}

// Rewarded.

void MediationAdManager::InitializeRewardedAds() {
  const std::string unitId = UnitIdFor("InitializeRewardedAds", RewardedAdUnitId(), Names::kMediationRewardedAdUnitId);
  if (unitId.empty()) return;
  if (_rewardedInitializationState != InitState::NotInitialized) return;
  _rewardedInitializationState = InitState::Initializing;
  auto& events = sdk_->Rewarded();
  rewardedHandlers_.push_back(events.OnAdLoadedEvent.Subscribe([this](const std::string&, const AdInfo&) {
    OnRewardedAdLoadedEvent();
  }));
  rewardedHandlers_.push_back(events.OnAdLoadFailedEvent.Subscribe(
      [this](const std::string&, const Platform::Ads::MediationErrorInfo&) { OnRewardedAdFailedToLoadEvent(); }));
  rewardedHandlers_.push_back(events.OnAdDisplayFailedEvent.Subscribe(
      [this](const std::string&, const Platform::Ads::MediationErrorInfo&, const AdInfo&) {
        OnRewardedAdFailedToDisplayEvent();
      }));
  rewardedHandlers_.push_back(events.OnAdDisplayedEvent.Subscribe([this](const std::string&, const AdInfo&) {
    OnRewardedAdDisplayedEvent();
  }));
  rewardedHandlers_.push_back(events.OnAdHiddenEvent.Subscribe([this](const std::string&, const AdInfo&) {
    OnRewardedAdHiddenEvent();
  }));
  rewardedHandlers_.push_back(events.OnAdReceivedRewardEvent.Subscribe(
      [this](const std::string&, const Platform::Ads::MediationReward&, const AdInfo&) {
        OnRewardedAdReceivedRewardEvent();
      }));
  rewardedHandlers_.push_back(events.OnAdRevenuePaidEvent.Subscribe(
      [this](const std::string& adUnitId, const AdInfo& info) { AdRevenuePaid.Raise(adUnitId, info); }));
  _rewardedInitializationState = InitState::Initialized;
  LoadRewardedAd();
}

void MediationAdManager::LoadRewardedAd() {
  const std::string unitId = UnitIdFor("LoadRewardedAd", RewardedAdUnitId(), Names::kMediationRewardedAdUnitId);
  if (unitId.empty()) return;
  if (_rewardedInitializationState != InitState::Initialized || _rewardedLoadState != LoadState::NotLoaded) return;
  _rewardedLoadState = LoadState::Loading;
  sdk_->LoadRewardedAd(unitId);
}

bool MediationAdManager::IsRewardedReady() const {
  if (_rewardedInitializationState != InitState::Initialized) return false;
  const std::string unitId = RewardedAdUnitId();
  return !unitId.empty() && sdk_->IsRewardedAdReady(unitId);
}

void MediationAdManager::ShowRewardedAd(std::function<void(RewardedAdResult)> rewardedAdCallback) {
  // Cleared for each request, because OnRewardedAdHiddenEvent reads it to tell a rewarded ad from
  // a cancelled one.
  _isRewarded = false;
  if (_initializationState != InitState::Initialized) {
    Engine::Log::Operation(Engine::LogLevel::Warning, "ShowRewardedAd",
                           fmt::format("{}!", AdLog::StateName(_initializationState)));
    if (rewardedAdCallback) rewardedAdCallback(RewardedAdResult::NotInitialized);
    return;
  }
  const std::string unitId = UnitIdFor("ShowRewardedAd", RewardedAdUnitId(), Names::kMediationRewardedAdUnitId);
  if (unitId.empty()) {
    if (rewardedAdCallback) rewardedAdCallback(RewardedAdResult::NotInitialized);
    return;
  }
  if (_rewardedInitializationState == InitState::NotInitialized) {
    InitializeRewardedAds();
    if (rewardedAdCallback) rewardedAdCallback(RewardedAdResult::NotInitialized);
    return;
  }
  if (sdk_->IsRewardedAdReady(unitId)) {
    _rewardedAdCallback = std::move(rewardedAdCallback);
    // Opened before the SDK call, so a reward that follows is accepted. The mute waits for the
    // displayed event, whereas the interstitial mutes before it is shown.
    rewardedAdOpen_ = true;
    sdk_->ShowRewardedAd(unitId);
    return;
  }
  // The callback was never stored, so the outcome of the load that follows does not reach this
  // caller; NotLoaded is its whole answer.
  if (rewardedAdCallback) rewardedAdCallback(RewardedAdResult::NotLoaded);
  LoadRewardedAd();
}

void MediationAdManager::OnRewardedAdLoadedEvent() {
  _retryAttemptRewarded = 0;
  _rewardedLoadState = LoadState::Loaded;
  RewardedAdLoaded.Raise();
}

void MediationAdManager::OnRewardedAdFailedToLoadEvent() {
  ++_retryAttemptRewarded;
  RetryAfter(_retryAttemptRewarded, [this] {
    _rewardedLoadState = LoadState::NotLoaded;
    LoadRewardedAd();
  });
  ResolveRewarded(RewardedAdResult::FailedToLoad);
}

void MediationAdManager::OnRewardedAdFailedToDisplayEvent() {
  rewardedAdOpen_ = false;
  _rewardedLoadState = LoadState::NotLoaded;
  LoadRewardedAd();
  ResolveRewarded(RewardedAdResult::FailedToDisplay);
}

void MediationAdManager::OnRewardedAdDisplayedEvent() {
  _rewardedLoadState = LoadState::NotLoaded;
  SetMuted(true);
}

void MediationAdManager::OnRewardedAdReceivedRewardEvent() {
  if (!rewardedAdOpen_) {
    Write(Engine::LogLevel::Warning, "OnRewardedAdReceivedRewardEvent",
          "the reward came after the ad was hidden; it is not granted");
    return;
  }
  // Answered as soon as the reward comes, without waiting for the ad to close, so the sound may
  // still be off when the callback runs. The flag then stops the hide event from reporting
  // Cancelled.
  _isRewarded = true;
  ResolveRewarded(RewardedAdResult::Rewarded);
}

void MediationAdManager::OnRewardedAdHiddenEvent() {
  rewardedAdOpen_ = false;
  _rewardedLoadState = LoadState::NotLoaded;
  LoadRewardedAd();
  SetMuted(false);
  // The order of events decides the outcome: reward then hide gives Rewarded, while hide first
  // gives Cancelled and a later reward is dropped.
  if (!_isRewarded) ResolveRewarded(RewardedAdResult::Cancelled);
}

}  // namespace FenraStudio::FenraLibs::AdsManager::Core
