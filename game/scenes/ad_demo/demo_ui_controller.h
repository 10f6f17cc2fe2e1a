#pragma once

#include "engine/component.h"
#include "engine/event.h"
#include "engine/object.h"
#include "engine/task.h"
#include "game/data/enums.h"

#include <functional>

namespace Fenra::UI::Base {
class Button;
}

namespace FenraStudio::FenraLibs::AdsManager::Demo::Scripts {

// The ad policy's operations the demo's buttons call: MyAdManager's static operations unless a
// test puts its own in.
struct DemoAdCalls {
  std::function<void(std::function<void(bool)>)> showInterstitial;
  std::function<Engine::Task<bool>(std::function<void(bool)>)> showInterstitialAsync;
  std::function<void(std::function<void(RewardedAdResult)>)> showRewardedAd;
  std::function<Engine::Task<RewardedAdResult>(std::function<void(RewardedAdResult)>)> showRewardedAdAsync;
  std::function<void()> showBanner;
  std::function<void()> hideBanner;
  std::function<void()> destroyBanner;

  // MyAdManager's operations.
  static DemoAdCalls AdPolicy();
};

// The demo scene's buttons: each passes its call on to the ad policy and reports the result in the
// log (the rewarded ones also in the message popup). The four ad buttons stay locked (not
// interactable) from the tap until their ad has completed.
class DemoUIController : public Engine::Component {
 public:
  // Scene data.
  Engine::WeakRef<Fenra::UI::Base::Button> _showInterstitialButton;
  Engine::WeakRef<Fenra::UI::Base::Button> _showInterstitialAsyncButton;
  Engine::WeakRef<Fenra::UI::Base::Button> _showRewardedButton;
  Engine::WeakRef<Fenra::UI::Base::Button> _showRewardedAsyncButton;

  DemoAdCalls ads = DemoAdCalls::AdPolicy();

  void OnShowInterstitialButtonTapped();
  void OnShowInterstitialAsyncButtonTapped();
  void OnShowRewardedButtonTapped();
  void OnShowRewardedAsyncButtonTapped();
  void OnShowBannerButtonTapped();
  void OnHideBannerButtonTapped();
  void OnDestroyBannerButtonTapped();
  void OnRemoveAdsOnButtonTapped();
  void OnRemoveAdsOffButtonTapped();
  void InterstitialShowIntervalToggleSelected(int intervalInSeconds);

 protected:
  // Sets the target frame rate to 60 and listens to the interval toggles.
  void Awake() override;

 private:
  Engine::Task<void> ShowInterstitialAsyncAndReport();
  Engine::Task<void> ShowRewardedAdAsyncAndReport();
  static void ShowResult(RewardedAdResult result);

  // Listens for as long as this controller lives.
  Engine::Subscription intervalSelected_;
};

}  // namespace FenraStudio::FenraLibs::AdsManager::Demo::Scripts
