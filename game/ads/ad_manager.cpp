/*
 * Puts two ad networks behind one object: each request goes to the mediation adapter first and
 * reaches the fallback adapter only when the first one has nothing to show. Init stores the game's
 * callbacks, subscribes to both adapters and then starts them; the pre-bid adapter follows when
 * mediation reports that it is up. Banners are driven by a wish flag that ShowBanner sets and the
 * load handlers read, so a banner that arrives late still appears. Interstitials also pass the
 * game's rules and a minimum interval counted from the last mediation interstitial that closed.
 * The adapters exist from OnSingletonAwake on, and Init must run before anything is shown.
 */
#include "game/ads/ad_manager.h"

#include "engine/completion_source.h"
#include "engine/host.h"
#include "game/ads/ad_log.h"
#include "game/ads/app_open_ad_manager.h"
#include "game/ads/fallback_ad_manager.h"
#include "game/ads/mediation_ad_manager.h"
#include "game/ads/prebid_ad_manager.h"
#include "platform/ads/fallback_sdk.h"
#include "platform/ads/mediation_sdk.h"
#include "platform/analytics.h"

#include <fmt/format.h>

#include <exception>
#include <utility>

namespace FenraStudio::FenraLibs::AdsManager::Core {
namespace {

using MediationPosition = Platform::Ads::MediationBannerPosition;
using FallbackPosition = Platform::Ads::FallbackAdPosition;

constexpr const char* kAdImpression = "ad_impression";
// The revenue figure is sent under this currency as it arrives, without conversion.
constexpr const char* kRevenueCurrency = "USD";

// Without a running host this gives 0, the same value ShouldShowInterstitial reads as "no
// interstitial has closed yet".
double RealSeconds() {
  const Engine::Host* host = Engine::Host::Current();
  return host != nullptr ? host->RealTime() : 0.0;
}

}  // namespace

// Returns null when there is neither a live facade nor a running host, so callers outside a
// running game must check the result.
AdManager* AdManager::Instance() {
  if (instance != nullptr) return instance;
  Engine::Host* host = Engine::Host::Current();
  if (host == nullptr) return nullptr;
  return host->CreateNode(kName)->AddComponent<AdManager>();
}

// Both maps need an entry for every BannerPosition, because Init looks the position up with at(),
// which throws on a missing key. The fallback network's positions used here have no left or right
// centre, so CenterLeft and CenterRight both become Center there.
AdManager::AdManager()
    : _mediationBannerPositions{{BannerPosition::TopLeft, MediationPosition::TopLeft},
                                {BannerPosition::TopCenter, MediationPosition::TopCenter},
                                {BannerPosition::TopRight, MediationPosition::TopRight},
                                {BannerPosition::Centered, MediationPosition::Centered},
                                {BannerPosition::CenterLeft, MediationPosition::CenterLeft},
                                {BannerPosition::CenterRight, MediationPosition::CenterRight},
                                {BannerPosition::BottomLeft, MediationPosition::BottomLeft},
                                {BannerPosition::BottomCenter, MediationPosition::BottomCenter},
                                {BannerPosition::BottomRight, MediationPosition::BottomRight}},
      _fallbackBannerPosition{{BannerPosition::TopLeft, FallbackPosition::TopLeft},
                              {BannerPosition::TopCenter, FallbackPosition::Top},
                              {BannerPosition::TopRight, FallbackPosition::TopRight},
                              {BannerPosition::Centered, FallbackPosition::Center},
                              {BannerPosition::CenterLeft, FallbackPosition::Center},
                              {BannerPosition::CenterRight, FallbackPosition::Center},
                              {BannerPosition::BottomLeft, FallbackPosition::BottomLeft},
                              {BannerPosition::BottomCenter, FallbackPosition::Bottom},
                              {BannerPosition::BottomRight, FallbackPosition::BottomRight}} {
  // Known from creation on, so that Instance never makes a second one.
  RegisterNow();
}

// The adapters are created here, well before they are started, because Init and the show methods
// dereference these pointers without a check.
void AdManager::OnSingletonAwake() {
  GetNode()->SetDontDestroyOnLoad(true);
  _mediationAdManager = GetNode()->AddComponent<MediationAdManager>();
  _fallbackAdManager = GetNode()->AddComponent<FallbackAdManager>();
  _prebidAdManager = GetNode()->AddComponent<PrebidAdManager>();
}

// Must run once only: each call appends a full set of subscriptions, so a second one would forward
// every adapter event twice.
void AdManager::Init(const AdManagerSettings& settings, BannerPosition bannerPosition,
                     std::optional<Engine::Color> bannerBackgroundColor, std::function<bool()> shouldLoadBannerViewGetter,
                     std::function<bool()> shouldShowBannerViewGetter, std::function<bool()> shouldLoadInterstitialGetter,
                     std::function<bool()> shouldShowInterstitialGetter,
                     std::function<int()> interstitialShowIntervalGetter, std::function<void(bool)> audioMuteStateSetter,
                     bool cmpDoNotSell, bool hasUserConsent) {
  // Only the address is kept, and it is set before the adapters start so that they can read their
  // identifiers through it.
  ADManagerSettings = &settings;
  _shouldLoadBannerViewGetter = std::move(shouldLoadBannerViewGetter);
  _shouldShowBannerViewGetter = std::move(shouldShowBannerViewGetter);
  _shouldLoadInterstitialGetter = std::move(shouldLoadInterstitialGetter);
  _shouldShowInterstitialGetter = std::move(shouldShowInterstitialGetter);
  _interstitialShowIntervalGetter = std::move(interstitialShowIntervalGetter);

  // These answers are taken once and handed to both adapters; the getters themselves are kept, to
  // be asked again later.
  const bool loadBanner = Answer(_shouldLoadBannerViewGetter);
  const bool loadInterstitial = Answer(_shouldLoadInterstitialGetter);

  MediationAdManager& mediation = *_mediationAdManager;
  FallbackAdManager& fallback = *_fallbackAdManager;
  // All handlers are attached before either adapter's Init below, so an event raised while a
  // network is still starting is not lost.
  subscriptions_.push_back(mediation.Initialized.Subscribe([this] { OnMediationInitialized(); }));
  subscriptions_.push_back(mediation.AdRevenuePaid.Subscribe(
      [this](const std::string& adUnitId, const Platform::Ads::MediationAdInfo& adInfo) {
        OnMediationAdRevenuePaid(adUnitId, adInfo);
      }));
  subscriptions_.push_back(mediation.BannerAdLoaded.Subscribe([this] { OnMediationBannerLoaded(); }));
  subscriptions_.push_back(mediation.BannerAdLoadFailed.Subscribe([this] { AnyBannerAdLoadFailed.Raise(); }));
  subscriptions_.push_back(mediation.BannerAdLoadFailed.Subscribe([this] { MediationBannerAdLoadFailed.Raise(); }));
  // Takes the fallback banner down whenever a mediation banner appears, whichever call made it
  // appear, so that the two do not stay on screen together.
  subscriptions_.push_back(mediation.BannerAdShown.Subscribe([this] { _fallbackAdManager->HideBannerView(); }));
  subscriptions_.push_back(mediation.BannerAdShown.Subscribe([this] { BannerAdShown.Raise(); }));
  subscriptions_.push_back(mediation.BannerAdClicked.Subscribe([this] { BannerAdClicked.Raise(); }));
  subscriptions_.push_back(mediation.RewardedAdLoaded.Subscribe([this] { RewardedAdLoaded.Raise(); }));
  // The closing of an interstitial is taken from the SDK itself, not from the adapter. If no SDK
  // is installed at this moment, _lastInterstitialShownTime stays 0 and the interval between
  // interstitials never applies.
  if (Platform::Ads::MediationSdk* sdk = Platform::Ads::MediationSdk::Current()) {
    subscriptions_.push_back(sdk->Interstitial().OnAdHiddenEvent.Subscribe(
        [this](const std::string&, const Platform::Ads::MediationAdInfo&) { OnMediationInterstitialHidden(); }));
  }
  subscriptions_.push_back(fallback.Initialized.Subscribe([this] { FallbackAdInitialized.Raise(); }));
  subscriptions_.push_back(fallback.BannerViewLoaded.Subscribe([this] { OnFallbackBannerLoaded(); }));
  subscriptions_.push_back(fallback.BannerViewLoadFailed.Subscribe([this] { AnyBannerAdLoadFailed.Raise(); }));
  subscriptions_.push_back(fallback.BannerViewLoadFailed.Subscribe([this] { FallbackBannerAdLoadFailed.Raise(); }));
  subscriptions_.push_back(fallback.BannerViewShown.Subscribe([this] { BannerAdShown.Raise(); }));
  subscriptions_.push_back(fallback.BannerViewClicked.Subscribe([this] { BannerAdClicked.Raise(); }));
  subscriptions_.push_back(fallback.RewardedAdLoaded.Subscribe([this] { RewardedAdLoaded.Raise(); }));

  fallback.Init(_fallbackBannerPosition.at(bannerPosition), loadBanner, loadInterstitial);
  mediation.Init(_mediationBannerPositions.at(bannerPosition), loadBanner, loadInterstitial, bannerBackgroundColor,
                 std::move(audioMuteStateSetter), cmpDoNotSell, hasUserConsent);
}

// The load getters are asked again because the game's answers may have changed since Init. The
// pre-bid adapter is given the mediation SDK before its own Init runs, as its work feeds that
// SDK's units.
void AdManager::OnMediationInitialized() {
  MediationAdInitialized.Raise();
  const bool loadBanner = Answer(_shouldLoadBannerViewGetter);
  const bool loadInterstitial = Answer(_shouldLoadInterstitialGetter);
  _prebidAdManager->SetMediationUnits(Platform::Ads::MediationSdk::Current());
  // Nobody waits for the pre-bid source: it only feeds the mediation units.
  Engine::Spawn(_prebidAdManager->Init(loadBanner, loadInterstitial));
}

// Sends one analytics event for each paid impression, or nothing when no analytics is installed.
// The unit name comes from adInfo, not from the separate argument. A standard exception is logged
// here and goes no further, so failed reporting does not disturb whoever raised the revenue event.
void AdManager::OnMediationAdRevenuePaid(const std::string& adUnitId, const Platform::Ads::MediationAdInfo& adInfo) {
  (void)adUnitId;
  try {
    Platform::Analytics* analytics = Platform::Analytics::Current();
    if (analytics == nullptr) return;
    const std::string platform = ADManagerSettings != nullptr ? ADManagerSettings->MediationNetworkName() : "";
    analytics->LogEvent(kAdImpression, {{"ad_platform", platform},
                                        {"ad_source", adInfo.networkName},
                                        {"ad_unit_name", adInfo.adUnitId},
                                        {"ad_format", adInfo.adFormat},
                                        {"value", fmt::format("{}", adInfo.revenue)},
                                        {"currency", kRevenueCurrency}});
  } catch (const std::exception& e) {
    AdLog::Write(Engine::LogLevel::Error, kName, "OnMediationAdRevenuePaid", e.what());
  }
}

// Does nothing when the game's rules refuse a banner, or when one is already shown or wanted. A
// second call therefore has no effect until HideBanner or DestroyBanner has cleared both flags.
void AdManager::ShowBanner() {
  if (_shouldLoadBannerViewGetter && !_shouldLoadBannerViewGetter()) return;
  if (_shouldShowBannerViewGetter && !_shouldShowBannerViewGetter()) return;
  if (IsBannerViewVisible || ShouldDisplayBannerView) return;
  // Set before trying either network and left set when both fail: the load handlers check it, so
  // the first banner to load later is shown without another call.
  ShouldDisplayBannerView = true;
  bool shown = _mediationAdManager->TryShowBanner();
  if (!shown) shown = _fallbackAdManager->TryShowBannerView();
  // Records only this immediate attempt. A banner put up later by a load handler leaves the flag
  // false.
  IsBannerViewVisible = shown;
}

// Runs on each mediation banner load. If the fallback banner was filling in, the mediation banner
// replaces it; if the game wants no banner, the loaded one stays off screen.
void AdManager::OnMediationBannerLoaded() {
  if (!ShouldDisplayBannerView) return;
  if (!_mediationAdManager->IsBannerAdVisible) _mediationAdManager->TryShowBanner();
  // The mediation banner always wins.
  if (_fallbackAdManager->IsBannerViewVisible) _fallbackAdManager->HideBannerView();
}

// The fallback banner only fills an empty place: it is not shown over a visible mediation banner,
// nor shown again when it is already up.
void AdManager::OnFallbackBannerLoaded() {
  if (!ShouldDisplayBannerView) return;
  if (_fallbackAdManager->IsBannerViewVisible || _mediationAdManager->IsBannerAdVisible) return;
  _fallbackAdManager->TryShowBannerView();
}

// Both networks are told to hide, since either may own the visible banner. Clearing the wish flag
// also keeps a banner that loads afterwards off the screen.
void AdManager::HideBanner() {
  _mediationAdManager->HideBanner();
  _fallbackAdManager->HideBannerView();
  IsBannerViewVisible = false;
  ShouldDisplayBannerView = false;
  // Raised last, with both flags already cleared, so a handler may call ShowBanner and get past
  // its guard. It is raised even if no banner was visible.
  BannerAdHidden.Raise();
}

// Resets the same flags as HideBanner but has the adapters destroy their banners, and does not
// raise BannerAdHidden.
void AdManager::DestroyBanner() {
  _mediationAdManager->DestroyBanner();
  _fallbackAdManager->DestroyBannerView();
  IsBannerViewVisible = false;
  ShouldDisplayBannerView = false;
}

bool AdManager::ShouldShowInterstitial() const {
  if (!Answer(_shouldLoadInterstitialGetter) || !Answer(_shouldShowInterstitialGetter)) return false;
  // No interval applies when the getter is absent, when it answers 0, or when no mediation
  // interstitial has closed yet.
  if (!_interstitialShowIntervalGetter || _interstitialShowIntervalGetter() == 0 || _lastInterstitialShownTime == 0) {
    return true;
  }
  // With an interval of 30 and a last close at 100 seconds, a request at 120 is refused (20 < 30)
  // and one at 130 is allowed.
  return RealSeconds() - _lastInterstitialShownTime >= _interstitialShowIntervalGetter();
}

// The interval counts from the moment the ad closes, not from when it opened. The time is stored
// before the event is raised, so a handler that asks for another interstitial already meets the
// new interval. Fallback interstitials do not pass through here and leave the time unchanged.
void AdManager::OnMediationInterstitialHidden() {
  _lastInterstitialShownTime = static_cast<float>(RealSeconds());
  InterstitialAdClosed.Raise();
}

// When the rules refuse, onComplete(false) runs before this method returns, and neither network is
// asked.
void AdManager::ShowInterstitial(std::function<void(bool)> onComplete) {
  if (!ShouldShowInterstitial()) {
    if (onComplete) onComplete(false);
    return;
  }
  // Set after the refusal above, so a refused request leaves the flag as it was.
  AppOpenAdManager::IsSafeExit = true;
  // The callback is moved into the lambda, which is mutable so that it can move the callback on to
  // the fallback network. Exactly one branch uses it: true is reported here, while false lets the
  // fallback network give the final answer.
  _mediationAdManager->ShowInterstitial([this, onComplete = std::move(onComplete)](bool shown) mutable {
    if (shown) {
      if (onComplete) onComplete(true);
      return;
    }
    _fallbackAdManager->ShowInterstitial(std::move(onComplete));
  });
}

// Unlike interstitials, rewarded ads are bound by no getter or interval.
void AdManager::ShowRewardedAd(std::function<void(RewardedAdResult)> onComplete) {
  AppOpenAdManager::IsSafeExit = true;
  _mediationAdManager->ShowRewardedAd([this, onComplete = std::move(onComplete)](RewardedAdResult result) mutable {
    // Both results are final: a player who cancelled is not sent on to a second ad. Any other
    // result passes the request, with its callback, to the fallback network.
    if (result == RewardedAdResult::Rewarded || result == RewardedAdResult::Cancelled) {
      if (onComplete) onComplete(result);
      return;
    }
    _fallbackAdManager->ShowRewardedAd(std::move(onComplete));
  });
}

// A refused request sets the result before the co_await is reached, so the source has to hold it
// until then. The callback works on its own copy of the source and relies on both copies sharing
// one result.
Engine::Task<bool> AdManager::ShowInterstitialAsync() {
  Engine::CompletionSource<bool> source;
  ShowInterstitial([source](bool shown) { source.SetResult(shown); });
  const bool shown = co_await source;
  co_return shown;
}

Engine::Task<AdManager::RewardedAdResult> AdManager::ShowRewardedAdAsync() {
  Engine::CompletionSource<RewardedAdResult> source;
  ShowRewardedAd([source](RewardedAdResult result) { source.SetResult(result); });
  const RewardedAdResult result = co_await source;
  co_return result;
}

// Applies the same rules as ShowInterstitial, so it answers false during the interval even when an
// ad is loaded.
bool AdManager::IsInterstitialAdReady() const {
  if (!ShouldShowInterstitial()) return false;
  return _mediationAdManager->IsInterstitialReady() || _fallbackAdManager->IsInterstitialReady();
}

bool AdManager::IsRewardedAdReady() const {
  return _mediationAdManager->IsRewardedReady() || _fallbackAdManager->IsRewardedReady();
}

// Needs both networks up; the state of the pre-bid adapter does not count.
bool AdManager::HasInit() const {
  return _mediationAdManager->InitializationState() == InitState::Initialized &&
         _fallbackAdManager->InitializationState() == InitState::Initialized;
}

}  // namespace FenraStudio::FenraLibs::AdsManager::Core
