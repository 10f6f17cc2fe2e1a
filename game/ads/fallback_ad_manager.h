#pragma once

#include "engine/component.h"
#include "engine/event.h"
#include "engine/object.h"
#include "game/ads/ad_manager.h"
#include "platform/ads/fallback_sdk.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace FenraStudio::FenraLibs::AdsManager::Core {

// The fallback network's adapter: starts the fallback SDK (Platform::Ads::FallbackSdk::Current(),
// looked up at each use), keeps one banner view, one interstitial and one rewarded ad per distinct
// configured rewarded unit loaded, shows them on request and reports each show's outcome to its
// callback. A failed load is retried after 2^min(n, cap) seconds of unscaled time (n consecutive
// failures of that unit; the cap is 6 for the banner and the rewarded units, 5 for the
// interstitial), as routines on this component.
//
// The SDK calls back on its own thread: every handler only queues its work with
// ThreadDispatcher::AddAction, and all state here is read and written on the main thread. Unit ids
// come from AdManager::ADManagerSettings, read anew on each use; none installed reads as empty.
// Nothing is thrown to the caller; every callback is called at most once per request.
class FallbackAdManager final : public Engine::Component {
 public:
  using InitState = AdManager::InitState;
  using LoadState = AdManager::LoadState;
  using RewardedAdResult = AdManager::RewardedAdResult;
  using AdValue = Platform::Ads::FallbackAdValue;

  // One rewarded unit: its ad, its load with its own back-off, and the pending result of its show.
  // Created at SDK start-up, one per distinct unit id, and kept for the whole run.
  class RewardedAdElement {
   public:
    RewardedAdElement(FallbackAdManager& parent, std::string rewardedAdUnitId, std::size_t index);

    // An ad is held and the SDK says it can be shown.
    bool IsRewardedAdReady() const;
    // Shows the held ad when it can be shown, taking the callback (true); else requests a load and
    // leaves the callback with the caller (false).
    bool ShowRewardedAd(std::function<void(RewardedAdResult)>& callback);
    void RequestRewardedAd();

    const std::string& RewardedAdUnitId() const { return _rewardedAdUnitId; }
    LoadState RewardedLoadState() const { return _rewardedLoadState; }

   private:
    friend class FallbackAdManager;
    // Any thread: queues the work for the element at that index of the adapter on the main thread.
    static void Queue(Engine::WeakRef<FallbackAdManager> owner, std::size_t index,
                      std::function<void(RewardedAdElement&)> work);
    void HandleRewardedAdLoaded(const std::shared_ptr<Platform::Ads::FallbackRewardedAd>& ad,
                                const std::optional<Platform::Ads::FallbackAdError>& error);
    void HandleLoadFailure();
    void HandleRewardEarned(const Platform::Ads::FallbackReward& reward);
    void HandleRewardedAdClosed();
    void HandleRewardedAdFailedToShow(const Platform::Ads::FallbackAdError& error);
    void HandleRewardedAdPaid(const AdValue& value);
    void DestroyRewardedAd();
    void Resolve(RewardedAdResult result);

    FallbackAdManager* _parent;
    std::string _rewardedAdUnitId;
    std::shared_ptr<Platform::Ads::FallbackRewardedAd> _rewardedAd;
    std::function<void(RewardedAdResult)> _rewardedAdCallback;
    int _retryAttemptRewardedAd = 0;
    bool _isRewardedAdRewardEarned = false;
    LoadState _rewardedLoadState = LoadState::NotLoaded;
    // Where it sits in its adapter's array, so that queued work finds it again.
    std::size_t _index;
  };

  bool IsBannerViewVisible = false;
  Engine::Event<> Initialized;
  Engine::Event<> BannerAdInitialized;
  Engine::Event<> BannerViewLoaded;
  Engine::Event<> BannerViewLoadFailed;
  Engine::Event<> BannerViewShown;
  Engine::Event<> BannerViewClicked;
  Engine::Event<> BannerAdDestroyed;
  Engine::Event<const AdValue&> BannerViewAdPaid;
  Engine::Event<const AdValue&> InterstitialAdPaid;
  Engine::Event<> RewardedAdLoaded;
  Engine::Event<const AdValue&> RewardedAdPaid;

  // Starts the SDK once; the rest follows when the SDK reports that it has started.
  void Init(Platform::Ads::FallbackAdPosition bannerViewPosition, bool initializeBannerView,
            bool initializeInterstitialAd);
  // True when the banner is now showing; else it may have requested a banner.
  bool TryShowBannerView();
  void HideBannerView();
  void DestroyBannerView();
  bool IsInterstitialReady() const;
  // onComplete(true) once a shown interstitial has closed; false at once or on a failed show.
  void ShowInterstitial(std::function<void(bool)> onComplete);
  bool IsRewardedReady() const;
  void ShowRewardedAd(std::function<void(RewardedAdResult)> callback);

  InitState InitializationState() const { return _initializationState; }
  // The published test unit while the fallback test mode is on, else the configured one.
  std::string BannerAdUnitId() const;
  std::string InterstitialAdUnitId() const;
  // The distinct, non-empty rewarded unit ids in first-seen order, built once; none while the
  // configured list is missing or empty, and when nothing usable was configured.
  const std::vector<std::string>* RewardedAdUnitIds();
  const std::vector<std::unique_ptr<RewardedAdElement>>& RewardedAdElements() const { return _rewardedAdElements; }

 private:
  // Any thread: queues the work on the main thread, where it runs while this adapter lives.
  static void Queue(Engine::WeakRef<FallbackAdManager> self, std::function<void(FallbackAdManager&)> work);
  // A wait of unscaled time on this component, then the action.
  void StartWait(float seconds, std::function<void()> action);
  void HandleInitialized();

  void RequestBanner(Platform::Ads::FallbackAdPosition position);
  void RemoveBannerView();
  Platform::Ads::FallbackBannerViewEvents BannerViewEvents(const std::shared_ptr<Platform::Ads::FallbackBannerView>& view);
  // Any thread: queues banner work that runs only while that view is still the current one.
  static void QueueForBannerView(Engine::WeakRef<FallbackAdManager> self,
                                 std::weak_ptr<Platform::Ads::FallbackBannerView> view,
                                 std::function<void(FallbackAdManager&)> work);
  void HandleBannerViewLoaded();
  void HandleBannerViewLoadFailed(const Platform::Ads::FallbackAdError& error);
  void HandleBannerViewOpened();
  void HandleBannerViewPaid(const AdValue& value);

  void RequestInterstitialAd();
  void DestroyInterstitialAd();
  void HandleInterstitialAdLoaded(const std::shared_ptr<Platform::Ads::FallbackInterstitialAd>& ad,
                                  const std::optional<Platform::Ads::FallbackAdError>& error);
  void HandleInterstitialLoadFailure();
  void HandleInterstitialAdClosed();
  void HandleInterstitialAdFailedToShow(const Platform::Ads::FallbackAdError& error);
  void HandleInterstitialAdPaid(const AdValue& value);
  void ResolveInterstitial(bool shown);

  std::vector<std::string> _tempRewardedAdUnitIds;
  bool _isRewardedAdUnitListCreated = false;
  InitState _bannerInitializationState = InitState::NotInitialized;
  LoadState _interstitialLoadState = LoadState::NotLoaded;
  std::function<void(bool)> _interstitialAdCallback;
  int _retryAttemptBannerView = 0;
  int _retryAttemptInterstitialAd = 0;
  std::shared_ptr<Platform::Ads::FallbackBannerView> _bannerView;
  std::shared_ptr<Platform::Ads::FallbackInterstitialAd> _interstitialAd;
  InitState _initializationState = InitState::NotInitialized;
  Platform::Ads::FallbackAdPosition _bannerViewPosition = Platform::Ads::FallbackAdPosition::Bottom;
  bool _isBannerAdLoaded = false;
  std::vector<std::unique_ptr<RewardedAdElement>> _rewardedAdElements;
  bool _initializeBannerView = false;
  bool _initializeInterstitialAd = false;
};

}  // namespace FenraStudio::FenraLibs::AdsManager::Core
