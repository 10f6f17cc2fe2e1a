/*
 * Turns taps in the demo into calls through the replaceable ads table and reports what comes back.
 * An interstitial or rewarded tap locks its own button, makes the call, logs the result and
 * unlocks the button, either in a callback or after an awaited task. Rewarded results also go
 * through ShowResult to the message popup. Remove-ads and interval choices are written to
 * DummyDataContainer, the interval arriving through the subscription made in Awake.
 */
#include "game/scenes/ad_demo/demo_ui_controller.h"

#include "engine/host.h"
#include "engine/log.h"
#include "game/ads/my_ad_manager.h"
#include "game/scenes/ad_demo/demo_texts.h"
#include "game/scenes/ad_demo/dummy_data_container.h"
#include "game/scenes/ad_demo/information_popup_controller.h"
#include "game/scenes/ad_demo/interstitial_show_interval_toggle_controller.h"
#include "game/ui/base/button.h"
#include "game/util/guard.h"

#include <string>
#include <utility>

namespace FenraStudio::FenraLibs::AdsManager::Demo::Scripts {
namespace {

using CustomizableScripts::MyAdManager;

// Locking a button makes it not interactable; unlocking makes it interactable again.
void SetLocked(const Engine::WeakRef<Fenra::UI::Base::Button>& ref, bool locked) {
  // A missing button is skipped, so a controller without its scene data still makes the ad calls.
  if (Fenra::UI::Base::Button* button = ref.Get()) button->canClick = !locked;
}

}  // namespace

DemoAdCalls DemoAdCalls::AdPolicy() {
  // The entries only forward, so replacing one in ads swaps that call without touching the tap
  // handlers.
  DemoAdCalls calls;
  calls.showInterstitial = [](std::function<void(bool)> onComplete) { MyAdManager::ShowInterstitial(std::move(onComplete)); };
  calls.showInterstitialAsync = [](std::function<void(bool)> onComplete) {
    return MyAdManager::ShowInterstitialAsync(std::move(onComplete));
  };
  calls.showRewardedAd = [](std::function<void(RewardedAdResult)> onComplete) {
    MyAdManager::ShowRewardedAd(std::move(onComplete));
  };
  calls.showRewardedAdAsync = [](std::function<void(RewardedAdResult)> onComplete) {
    return MyAdManager::ShowRewardedAdAsync(std::move(onComplete));
  };
  calls.showBanner = &MyAdManager::ShowBanner;
  calls.hideBanner = &MyAdManager::HideBanner;
  calls.destroyBanner = &MyAdManager::DestroyBanner;
  return calls;
}

void DemoUIController::Awake() {
  if (Engine::Host* host = Engine::Host::Current()) host->SetTargetFrameRate(60);
  // The handler reaches the controller through a weak reference, so a selection that arrives after
  // it is gone does nothing.
  intervalSelected_ = InterstitialShowIntervalToggleController::Selected.Subscribe(
      [self = Engine::WeakRef<DemoUIController>(this)](int seconds) {
        if (DemoUIController* controller = self.Get()) controller->InterstitialShowIntervalToggleSelected(seconds);
      });
}

void DemoUIController::OnShowInterstitialButtonTapped() {
  // Locked before the call because the callback may run before showInterstitial returns; locking
  // afterwards would then leave the button locked for good.
  SetLocked(_showInterstitialButton, true);
  ads.showInterstitial([self = Engine::WeakRef<DemoUIController>(this)](bool shown) {
    Engine::Log::Info("{} --> {}", "OnShowInterstitialButtonTapped", BoolText(shown));
    // The callback can outlive the controller: the result is logged either way, but there is a
    // button to unlock only while the controller lives.
    if (const DemoUIController* controller = self.Get()) SetLocked(controller->_showInterstitialButton, false);
  });
}

void DemoUIController::OnShowInterstitialAsyncButtonTapped() { StartTask(ShowInterstitialAsyncAndReport()); }

Engine::Task<void> DemoUIController::ShowInterstitialAsyncAndReport() {
  SetLocked(_showInterstitialAsyncButton, true);
  // An empty callback is passed because the result comes from the awaited task instead.
  Engine::Task<bool> shown = ads.showInterstitialAsync({});
  // This runs as the component's own work through StartTask, so the members can be used after the
  // wait without the weak reference the callback version needs.
  const bool wasShown = co_await shown;
  Engine::Log::Info("{} --> {}", "OnShowInterstitialAsyncButtonTapped", BoolText(wasShown));
  SetLocked(_showInterstitialAsyncButton, false);
}

void DemoUIController::OnShowRewardedButtonTapped() {
  SetLocked(_showRewardedButton, true);
  ads.showRewardedAd([self = Engine::WeakRef<DemoUIController>(this)](RewardedAdResult result) {
    Engine::Log::Info("{} --> {}", "OnShowRewardedButtonTapped", ResultName(result));
    // ShowResult is static, so the result reaches the popup even when this controller is gone.
    ShowResult(result);
    if (const DemoUIController* controller = self.Get()) SetLocked(controller->_showRewardedButton, false);
  });
}

void DemoUIController::OnShowRewardedAsyncButtonTapped() { StartTask(ShowRewardedAdAsyncAndReport()); }

Engine::Task<void> DemoUIController::ShowRewardedAdAsyncAndReport() {
  SetLocked(_showRewardedAsyncButton, true);
  Engine::Task<RewardedAdResult> shown = ads.showRewardedAdAsync({});
  const RewardedAdResult result = co_await shown;
  // A Cancelled result, for example, is logged as "OnShowRewardedAsyncButtonTapped --> Cancelled",
  // and the popup then shows "Cancelled".
  Engine::Log::Info("{} --> {}", "OnShowRewardedAsyncButtonTapped", ResultName(result));
  ShowResult(result);
  SetLocked(_showRewardedAsyncButton, false);
}

void DemoUIController::ShowResult(RewardedAdResult result) {
  InformationPopupController* popup = InformationPopupController::Instance();
  // A missing popup costs only a warning: the callers have logged the result already and go on to
  // unlock their button.
  if (popup == nullptr) return Fenra::Guard::Warn("DemoUIController.ShowResult", "there is no message popup");
  popup->Show(std::string(ResultName(result)), "Ok");
}

void DemoUIController::OnShowBannerButtonTapped() { ads.showBanner(); }

void DemoUIController::OnHideBannerButtonTapped() { ads.hideBanner(); }

void DemoUIController::OnDestroyBannerButtonTapped() { ads.destroyBanner(); }

void DemoUIController::OnRemoveAdsOnButtonTapped() {
  DummyDataContainer::IsRemoveAdsActive = true;
  ads.destroyBanner();
}

// Only clears the flag. The banner destroyed by the opposite button is not brought back here; that
// takes a tap on the show button.
void DemoUIController::OnRemoveAdsOffButtonTapped() { DummyDataContainer::IsRemoveAdsActive = false; }

void DemoUIController::InterstitialShowIntervalToggleSelected(int intervalInSeconds) {
  DummyDataContainer::InterstitialShowInterval = intervalInSeconds;
  Engine::Log::Info("InterstitialShowIntervalToggleSelected: {}", intervalInSeconds);
}

}  // namespace FenraStudio::FenraLibs::AdsManager::Demo::Scripts
