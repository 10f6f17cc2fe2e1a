#pragma once

#include "engine/event.h"
#include "engine/math.h"
#include "engine/task.h"
#include "game/ads/ad_manager_settings.h"
#include "game/data/enums.h"
#include "engine/singleton_behaviour.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace Platform::Ads {
enum class MediationBannerPosition;
enum class FallbackAdPosition;
struct MediationAdInfo;
}  // namespace Platform::Ads

namespace FenraStudio::FenraLibs::AdsManager::Core {

class MediationAdManager;
class FallbackAdManager;
class PrebidAdManager;

// The ad network facade: the mediation network first, the fallback network behind it for every ad
// kind, and the pre-bid source started once the mediation network is up. It decides which
// network's banner is on screen, keeps the real-time interval between mediation interstitials,
// sets the safe-exit flag before a full-screen ad and logs the revenue of every paid mediation
// impression. The game's rules come in as the callbacks of Init; an absent callback counts as yes.
//
// One facade per run, on its own node "AdManager" kept across scene loads, with the three adapters
// beside it. Main thread only.
class AdManager final : public SingletonBehaviour<AdManager, SingleInstanceRule::FirstWins> {
 public:
  enum class BannerPosition {
    TopLeft = 0, TopCenter = 1, TopRight = 2, Centered = 3, CenterLeft = 4, CenterRight = 5,
    BottomLeft = 6, BottomCenter = 7, BottomRight = 8
  };
  // The start-up state of an ad SDK, or of one ad kind inside an adapter.
  enum class InitState { NotInitialized = 0, Initializing = 1, Initialized = 2 };
  // The load state of one ad unit inside an adapter.
  enum class LoadState { NotLoaded = 0, Loading = 1, Loaded = 2 };
  using RewardedAdResult = ::RewardedAdResult;

  static constexpr const char* kName = "AdManager";

  // The ad settings, installed by Init before any adapter starts; none before that.
  static inline const AdManagerSettings* ADManagerSettings = nullptr;

  // The live facade, created with its node on first use (needs a running host).
  static AdManager* Instance();

  AdManager();

  // The last ShowBanner put a banner on screen at once.
  bool IsBannerViewVisible = false;
  // The game wants a banner on screen.
  bool ShouldDisplayBannerView = false;

  Engine::Event<> MediationAdInitialized;
  Engine::Event<> FallbackAdInitialized;
  Engine::Event<> BannerAdShown;
  Engine::Event<> BannerAdHidden;
  Engine::Event<> BannerAdClicked;
  Engine::Event<> AnyBannerAdLoadFailed;
  Engine::Event<> MediationBannerAdLoadFailed;
  Engine::Event<> FallbackBannerAdLoadFailed;
  Engine::Event<> InterstitialAdClosed;
  Engine::Event<> RewardedAdLoaded;

  // Starts both networks, once per run. The settings must outlive the facade. hasUserConsent is the
  // consent flow's answer (whether ads may be personalised), handed to the mediation network.
  void Init(const AdManagerSettings& settings, BannerPosition bannerPosition,
            std::optional<Engine::Color> bannerBackgroundColor, std::function<bool()> shouldLoadBannerViewGetter,
            std::function<bool()> shouldShowBannerViewGetter, std::function<bool()> shouldLoadInterstitialGetter,
            std::function<bool()> shouldShowInterstitialGetter, std::function<int()> interstitialShowIntervalGetter,
            std::function<void(bool)> audioMuteStateSetter, bool cmpDoNotSell, bool hasUserConsent);

  void ShowBanner();
  void HideBanner();
  void DestroyBanner();

  bool ShouldShowInterstitial() const;
  // onComplete (may be empty) gets whether an interstitial was shown, once it has closed.
  void ShowInterstitial(std::function<void(bool)> onComplete);
  Engine::Task<bool> ShowInterstitialAsync();
  // onComplete (may be empty) gets the final result of the two networks.
  void ShowRewardedAd(std::function<void(RewardedAdResult)> onComplete);
  Engine::Task<RewardedAdResult> ShowRewardedAdAsync();

  bool IsInterstitialAdReady() const;
  bool IsRewardedAdReady() const;
  bool HasInit() const;

  MediationAdManager* Mediation() const { return _mediationAdManager; }
  FallbackAdManager* Fallback() const { return _fallbackAdManager; }
  PrebidAdManager* Prebid() const { return _prebidAdManager; }

 protected:
  void OnSingletonAwake() override;

 private:
  static bool Answer(const std::function<bool()>& getter) { return !getter || getter(); }

  void OnMediationInitialized();
  void OnMediationAdRevenuePaid(const std::string& adUnitId, const Platform::Ads::MediationAdInfo& adInfo);
  void OnMediationBannerLoaded();
  void OnFallbackBannerLoaded();
  void OnMediationInterstitialHidden();

  MediationAdManager* _mediationAdManager = nullptr;
  FallbackAdManager* _fallbackAdManager = nullptr;
  PrebidAdManager* _prebidAdManager = nullptr;
  std::map<BannerPosition, Platform::Ads::MediationBannerPosition> _mediationBannerPositions;
  std::map<BannerPosition, Platform::Ads::FallbackAdPosition> _fallbackBannerPosition;
  std::function<bool()> _shouldLoadBannerViewGetter;
  std::function<bool()> _shouldShowBannerViewGetter;
  std::function<bool()> _shouldLoadInterstitialGetter;
  std::function<bool()> _shouldShowInterstitialGetter;
  std::function<int()> _interstitialShowIntervalGetter;
  float _lastInterstitialShownTime = 0;
  std::vector<Engine::Subscription> subscriptions_;
};

}  // namespace FenraStudio::FenraLibs::AdsManager::Core
