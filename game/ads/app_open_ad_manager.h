#pragma once

#include "engine/component.h"
#include "engine/object.h"
#include "platform/ads/fallback_sdk.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace FenraStudio::FenraLibs::AdsManager::Core {

// Names of the analytics events of the app-open ad.
namespace AppOpenAdEvents {
inline constexpr std::string_view OnResumeTotal = "c_ad_openads_onresume_total";
inline constexpr std::string_view ImpressionTotal = "c_ad_openads_impression_total";
inline constexpr std::string_view ClickTotal = "c_ad_openads_click_total";
}  // namespace AppOpenAdEvents

// Shows the fallback network's app-open ad when the player comes back to the game after leaving it
// on their own (the window lost and regained its focus), at most once per `openAdOnResumeCap` real
// seconds, never at start-up and never for a player who owns remove-ads.
//
// The safe-exit flag: whatever sends the player out of the game on purpose (an ad, the store page,
// a link, a mail, the share sheet) sets it just before, so that coming back shows no app-open ad.
// The next return to the game reads and clears it.
//
// One ad is held at a time, loaded from Platform::Ads::FallbackSdk::Current() for the unit of the
// setting `appOpenAdUnitId` (never logged). A failed load is not retried: the run then has no
// app-open ad. The SDK calls back on its worker thread; each callback only queues its work with
// ThreadDispatcher::AddAction, and everything here is read and written on the main thread.
class AppOpenAdManager final : public Engine::Component {
 public:
  static inline bool IsSafeExit = false;

  // The settings key of the app-open ad unit.
  static constexpr std::string_view kAdUnitIdSetting = "appOpenAdUnitId";
  static std::string AdUnitId();

  // An ad is held.
  bool IsAdAvailable() const { return _ad != nullptr; }
  // An ad is held, none is showing and the player does not own remove-ads.
  bool OpenAdCanBeShown() const;

  // Destroys the held ad, if any, and asks for a new one.
  void LoadAd();
  // Shows the held ad when more than the cap has passed since the last one.
  void ShowOnResumeAdIfCapPassed();

  bool IsShowingAd() const { return isShowingAd; }
  float LatestTimeShowAd() const { return latestTimeShowAd; }
  int OpenAdOnResumeCap() const { return openAdOnResumeCap; }
  bool FirstOpenChecked() const { return firstOpenChecked; }

 protected:
  void Start() override;
  void OnApplicationFocus(bool hasFocus) override;

 private:
  using AppOpenAd = Platform::Ads::FallbackAppOpenAd;

  // Any thread: runs the work on the main thread while this component lives.
  static void Queue(Engine::WeakRef<AppOpenAdManager> self, std::function<void(AppOpenAdManager&)> work);
  // Any thread: as Queue, and only while that ad is still the held one.
  static void QueueForAd(Engine::WeakRef<AppOpenAdManager> self, std::weak_ptr<AppOpenAd> ad,
                         std::function<void(AppOpenAdManager&)> work);
  void DestroyAd();
  void HandleLoaded(const std::shared_ptr<AppOpenAd>& ad, const std::optional<Platform::Ads::FallbackAdError>& error);
  Platform::Ads::FallbackFullScreenEvents AdEvents(const std::shared_ptr<AppOpenAd>& ad);
  void OnAppStateChanged(bool foreground);
  void CheckReturn();
  // Sets the safe-exit flag and clears it after that many seconds of scaled time.
  void SetSafeExitFor(float seconds);

  void HandleAdClosed();
  void HandleAdFailedToPresent(const Platform::Ads::FallbackAdError& error);
  void HandleAdOpened();
  void HandleImpressionRecorded();
  void HandleAdClicked();
  void HandleAdPaid(const Platform::Ads::FallbackAdValue& value);

  std::shared_ptr<AppOpenAd> _ad;
  bool isShowingAd = false;
  float latestTimeShowAd = 0.0f;
  int openAdOnResumeCap = 0;
  bool isUseOnResume = false;
  bool firstOpenChecked = false;
};

}  // namespace FenraStudio::FenraLibs::AdsManager::Core
