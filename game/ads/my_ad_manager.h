#pragma once

#include "engine/event.h"
#include "engine/task.h"
#include "game/ads/ad_manager_settings.h"
#include "game/data/enums.h"
#include "engine/singleton_behaviour.h"

#include <functional>

namespace FenraStudio::FenraLibs::AdsManager::CustomizableScripts {

// The game's ad policy: decides from the wallet and the remote gates whether a banner, an
// interstitial or a rewarded ad may be asked of the ad network facade, and does what the game does
// around an ad (audio volume, the interstitial event, the interstitial pause after a reward, the
// safe exit while the fallback network starts).
// The instance is the manager created last; every manager is kept across scene loads.
class MyAdManager : public SingletonBehaviour<MyAdManager, SingleInstanceRule::LastWins> {
 public:
  static MyAdManager* Instance() { return instance; }

  // What identifies the game to its ad networks, read from the settings when the manager wakes.
  Core::AdManagerSettings adManagerSettings;

  // Starts the ad networks through the facade; once, at start-up, only when online.
  void Initialize();
  bool Initialized() const { return initialized_; }

  static void ShowBanner();
  static void HideBanner();
  static void DestroyBanner();
  // True when an interstitial was shown; the callback (may be empty) gets the same answer.
  static Engine::Task<bool> ShowInterstitialAsync(std::function<void(bool)> onComplete = {});
  static Engine::Task<RewardedAdResult> ShowRewardedAdAsync(std::function<void(RewardedAdResult)> onComplete = {});
  // The same without a result to await: the answer reaches the callback (may be empty) only.
  static void ShowInterstitial(std::function<void(bool)> onComplete = {});
  static void ShowRewardedAd(std::function<void(RewardedAdResult)> onComplete = {});
  // Sets the safe exit for 5 s of scaled time, so that leaving and coming back meanwhile shows no
  // app-open ad.
  static void EnableSafeResume();

  // The facade's flags and readiness tests.
  static bool IsBannerViewVisible();
  static bool ShouldDisplayBannerView();
  static bool IsInterstitialAdReady();
  static bool IsRewardedAdReady();

 protected:
  void OnSingletonAwake() override;

 private:
  void FallbackAdInitialized();
  void AddAppOpenAds();

  bool initialized_ = false;
  Engine::Subscription fallbackInitialized_;
};

}  // namespace FenraStudio::FenraLibs::AdsManager::CustomizableScripts
