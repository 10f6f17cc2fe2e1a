#pragma once

#include "engine/task.h"
#include "game/data/enums.h"
#include "game/util/singleton_behaviour.h"

#include <functional>

namespace FenraStudio::FenraLibs::AdsManager::CustomizableScripts {

// The game's ad policy: decides from the wallet and the remote gates whether a banner, an
// interstitial or a rewarded ad may be asked of the ad network, and does what the game does
// around an ad (audio volume, the interstitial event, the interstitial pause after a reward).
// The instance is the manager created last; every manager is kept across scene loads.
class MyAdManager : public SingletonBehaviour<MyAdManager, SingleInstanceRule::LastWins> {
 public:
  static MyAdManager* Instance() { return instance; }

  // Starts the ad layer; once, at start-up, only when online.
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

 protected:
  void OnSingletonAwake() override;

 private:
  bool initialized_ = false;
};

}  // namespace FenraStudio::FenraLibs::AdsManager::CustomizableScripts
