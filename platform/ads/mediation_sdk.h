#pragma once

#include "engine/event.h"
#include "engine/math.h"
#include "platform/ads/mediation_units.h"

#include <string>

namespace Platform::Ads {

// What the mediation SDK tells about one ad it served: the unit, its format, the network that
// filled it and what the impression earned. Revenue and paid events carry it.
struct MediationAdInfo {
  std::string adUnitId;
  // "BANNER", "INTER" or "REWARDED".
  std::string adFormat;
  std::string networkName;
  std::string placement;
  // In US dollars; -1 when the network did not say.
  double revenue = -1;
};

// Why a load or a display failed.
struct MediationErrorInfo {
  int code = 0;
  std::string message;
};

struct MediationReward {
  std::string label;
  int amount = 0;
};

// What the SDK reports once its initialisation has finished.
struct MediationSdkConfiguration {
  bool isSuccessfullyInitialized = false;
};

// The ad-mediation SDK: start-up, one banner per unit, interstitial and rewarded units, and the
// mediation debugger. Calls come from the main thread (the unit operations of MediationUnits may
// also come from a bidding source's own thread); every event is raised on the main thread, never
// inside the call that caused it.
//
// The SDK answers each load of a unit with one loaded or one load-failed event, and each show of
// a ready full-screen ad with a display-failed or a hidden event (after a displayed event), and,
// for a rewarded ad that earned its reward, a reward event.
class MediationSdk : public MediationUnits {
 public:
  using UnitEvent = Engine::Event<const std::string&, const MediationAdInfo&>;
  using UnitErrorEvent = Engine::Event<const std::string&, const MediationErrorInfo&>;
  using DisplayFailedEvent = Engine::Event<const std::string&, const MediationErrorInfo&, const MediationAdInfo&>;
  using RewardEvent = Engine::Event<const std::string&, const MediationReward&, const MediationAdInfo&>;

  // The events of one full-screen ad kind.
  struct FullScreenEvents {
    UnitEvent OnAdLoadedEvent;
    UnitErrorEvent OnAdLoadFailedEvent;
    DisplayFailedEvent OnAdDisplayFailedEvent;
    UnitEvent OnAdDisplayedEvent;
    UnitEvent OnAdHiddenEvent;
    UnitEvent OnAdClickedEvent;
    UnitEvent OnAdRevenuePaidEvent;
  };
  struct BannerEvents {
    UnitEvent OnAdLoadedEvent;
    UnitErrorEvent OnAdLoadFailedEvent;
    UnitEvent OnAdClickedEvent;
    UnitEvent OnAdRevenuePaidEvent;
  };
  struct RewardedEvents : FullScreenEvents {
    RewardEvent OnAdReceivedRewardEvent;
  };

  // Start-up: the key and the privacy flags go before InitializeSdk.
  virtual void SetSdkKey(const std::string& sdkKey) = 0;
  virtual void SetHasUserConsent(bool hasUserConsent) = 0;
  virtual void SetDoNotSell(bool doNotSell) = 0;
  virtual void SetCreativeDebuggerEnabled(bool enabled) = 0;
  // Raises OnSdkInitializedEvent once, later; a second call does nothing.
  virtual void InitializeSdk() = 0;
  virtual bool IsInitialized() const = 0;

  // Banners, by unit (CreateBanner, SetBannerPlacement and the extra parameters: MediationUnits).
  virtual void SetBannerBackgroundColor(const std::string& adUnitId, Engine::Color color) = 0;
  virtual void LoadBanner(const std::string& adUnitId) = 0;
  virtual void ShowBanner(const std::string& adUnitId) = 0;
  virtual void HideBanner(const std::string& adUnitId) = 0;
  // Removes the banner; its pending load answers nothing.
  virtual void DestroyBanner(const std::string& adUnitId) = 0;

  // Interstitials and rewarded ads, by unit (their loads: MediationUnits).
  virtual bool IsInterstitialReady(const std::string& adUnitId) const = 0;
  virtual void ShowInterstitial(const std::string& adUnitId) = 0;
  virtual bool IsRewardedAdReady(const std::string& adUnitId) const = 0;
  virtual void ShowRewardedAd(const std::string& adUnitId) = 0;

  virtual void ShowMediationDebugger() = 0;

  Engine::Event<const MediationSdkConfiguration&>& OnSdkInitializedEvent() { return sdkInitialized_; }
  BannerEvents& Banner() { return banner_; }
  FullScreenEvents& Interstitial() { return interstitial_; }
  RewardedEvents& Rewarded() { return rewarded_; }

  static MediationSdk* Current();
  // Installs an SDK (not owned); nullptr uninstalls. Returns the previous one.
  static MediationSdk* SetCurrent(MediationSdk* sdk);

 private:
  Engine::Event<const MediationSdkConfiguration&> sdkInitialized_;
  BannerEvents banner_;
  FullScreenEvents interstitial_;
  RewardedEvents rewarded_;
};

}  // namespace Platform::Ads
