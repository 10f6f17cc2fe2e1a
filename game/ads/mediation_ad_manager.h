#pragma once

#include "engine/component.h"
#include "engine/event.h"
#include "engine/math.h"
#include "engine/routine_runner.h"
#include "game/ads/ad_manager.h"
#include "platform/ads/mediation_sdk.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace FenraStudio::FenraLibs::AdsManager::Core {

// The mediation network, the first one the game asks for every ad: starts the mediation SDK,
// keeps one banner, one interstitial and one rewarded unit loaded, shows them on request and
// reports each show's outcome once, mutes the game while a full-screen ad is up, forwards every
// paid impression, and reloads a failed unit after 2^min(n, 5) seconds of unscaled time (n its
// consecutive failures).
//
// It talks to the SDK installed as Platform::Ads::MediationSdk::Current() when Init runs, which
// must outlive it. Unit ids come from AdManager::ADManagerSettings, read anew on every use (none
// installed counts as empty, logged). Main thread only; the SDK's events are handled as they come,
// on the main thread. Results come at once or later from an SDK event; none is thrown.
class MediationAdManager final : public Engine::Component {
 public:
  using InitState = AdManager::InitState;
  using LoadState = AdManager::LoadState;
  using RewardedAdResult = AdManager::RewardedAdResult;
  using AdInfo = Platform::Ads::MediationAdInfo;

  static constexpr const char* kName = "MediationAdManager";

  // The SDK has initialised and the three ad kinds are set up.
  Engine::Event<> Initialized;
  Engine::Event<> BannerAdInitialized;
  Engine::Event<> BannerAdLoaded;
  Engine::Event<> BannerAdLoadFailed;
  Engine::Event<> BannerAdShown;
  Engine::Event<> BannerAdDestroyed;
  Engine::Event<> BannerAdClicked;
  Engine::Event<> RewardedAdLoaded;
  // A paid impression of the banner, the interstitial or the rewarded unit: the unit and the SDK's
  // record of the ad.
  Engine::Event<const std::string&, const AdInfo&> AdRevenuePaid;

  // True from a successful TryShowBanner until HideBanner or DestroyBanner.
  bool IsBannerAdVisible = false;

  std::string BannerAdUnitId() const;
  std::string InterstitialAdUnitId() const;
  std::string RewardedAdUnitId() const;
  InitState InitializationState() const { return _initializationState; }

  // Starts the SDK, once: a later call changes nothing. hasUserConsent is what the consent flow
  // answered (whether ads may be personalised); cmpDoNotSell goes to the SDK as given.
  void Init(Platform::Ads::MediationBannerPosition bannerPosition, bool initializeBannerView,
            bool initializeInterstitialAd, std::optional<Engine::Color> bannerBackgroundColor,
            std::function<void(bool)> audioMuteStateSetter, bool cmpDoNotSell, bool hasUserConsent);

  // Whether the banner now shows; sets the banner up (false) when it is not.
  bool TryShowBanner();
  void HideBanner();
  // Destroys the banner and resets its retry count; a later TryShowBanner creates it anew.
  void DestroyBanner();

  bool IsInterstitialReady() const;
  // onComplete(true) once a shown interstitial has closed; (false) when none could show. May be empty.
  void ShowInterstitial(std::function<void(bool)> onComplete);
  bool IsRewardedReady() const;
  // The outcome, once; may be empty.
  void ShowRewardedAd(std::function<void(RewardedAdResult)> rewardedAdCallback);
  void ShowMediationDebugger();

 private:
  void OnSdkInitialized();

  void InitializeBannerAds();
  void OnBannerLoadedEvent();
  void OnBannerAdLoadFailedEvent();
  void OnBannerAdClickedEvent();

  void InitializeInterstitialAds();
  void LoadInterstitial();
  void OnInterstitialLoadedEvent();
  void OnInterstitialLoadFailedEvent();
  void OnInterstitialFailedToDisplayEvent();
  void OnInterstitialDismissedEvent();

  void InitializeRewardedAds();
  void LoadRewardedAd();
  void OnRewardedAdLoadedEvent();
  void OnRewardedAdFailedToLoadEvent();
  void OnRewardedAdFailedToDisplayEvent();
  void OnRewardedAdDisplayedEvent();
  void OnRewardedAdReceivedRewardEvent();
  void OnRewardedAdHiddenEvent();

  // The unit id, or empty after logging the setting's name and its empty value for the operation.
  std::string UnitIdFor(std::string_view operation, std::string unitId, const char* settingName) const;
  // Runs the action after 2^min(attempt, 5) seconds of unscaled time, on this component.
  Engine::RoutineHandle RetryAfter(int attempt, std::function<void()> action);
  void SetMuted(bool muted) const;
  void ResolveInterstitial(bool shown);
  void ResolveRewarded(RewardedAdResult result);

  InitState _initializationState = InitState::NotInitialized;
  InitState _bannerInitializationState = InitState::NotInitialized;
  InitState _interstitialInitializationState = InitState::NotInitialized;
  InitState _rewardedInitializationState = InitState::NotInitialized;
  LoadState _interstitialLoadState = LoadState::NotLoaded;
  LoadState _rewardedLoadState = LoadState::NotLoaded;
  std::function<void(bool)> _interstitialShown;
  std::function<void(RewardedAdResult)> _rewardedAdCallback;
  std::function<void(bool)> _audioMuteStateSetter;
  bool _isBannerAdLoaded = false;
  int _retryAttemptBanner = 0;
  int _retryAttemptInterstitial = 0;
  int _retryAttemptRewarded = 0;
  bool _isRewarded = false;
  Platform::Ads::MediationBannerPosition _bannerPosition = Platform::Ads::MediationBannerPosition::BottomCenter;
  std::optional<Engine::Color> _bannerBackgroundColor;
  bool _initializeBannerView = false;
  bool _initializeInterstitialAd = false;

  // A rewarded ad was asked to show and has not been hidden (or failed) yet: a reward outside
  // that time is not granted.
  bool rewardedAdOpen_ = false;
  Engine::RoutineHandle bannerRetry_;
  Platform::Ads::MediationSdk* sdk_ = nullptr;
  Engine::Subscription sdkInitialized_;
  std::vector<Engine::Subscription> bannerHandlers_;
  std::vector<Engine::Subscription> interstitialHandlers_;
  std::vector<Engine::Subscription> rewardedHandlers_;
};

}  // namespace FenraStudio::FenraLibs::AdsManager::Core
