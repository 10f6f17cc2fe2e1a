/*
 * Puts the game's own rules in front of the AdManager facade: the remove-ads purchase, the remote
 * configuration's gates and, for rewarded ads, a network check. Initialize hands the facade its
 * settings, rules and consent answers once; when the fallback network reports in, app-open ads are
 * added. Show requests pass their gate and go on to the facade, or are refused on the spot. The
 * callback and coroutine forms share the same gates, but the coroutine forms also do bookkeeping
 * after the ad.
 */
#include "game/ads/my_ad_manager.h"

#include "engine/host.h"
#include "engine/log.h"
#include "engine/prefs_store.h"
#include "engine/settings.h"
#include "engine/task_scope.h"
#include "game/ads/ad_manager.h"
#include "game/ads/app_open_ad_manager.h"
#include "game/ads/remove_ads.h"
#include "game/core/pref_keys.h"
#include "game/core/prefs_helper.h"
#include "game/core/remote_config_manager.h"
#include "game/util/routine_manager.h"
#include "game/util/wait_and_do_util.h"
#include "platform/audio.h"
#include "platform/consent/consent_sdk.h"
#include "platform/device.h"

#include <utility>

namespace FenraStudio::FenraLibs::AdsManager::CustomizableScripts {
namespace {

using Core::AdManager;
using Core::AppOpenAdManager;

// How long the safe exit holds once the fallback network has started (scaled seconds).
constexpr float kSafeResumeSeconds = 5.0f;

void SetVolume(float volume) {
  if (auto* audio = Platform::Audio::Current()) audio->SetListenerVolume(volume);
}

bool Online() {
  const Platform::Device* device = Platform::Device::Current();
  return device != nullptr && device->InternetReachable();
}

bool NoRemoveAds() { return !OwnsRemoveAds(); }

// The saved do-not-sell choice; absent or of another kind counts as not set.
bool SavedDoNotSell() {
  const Engine::PrefsStore* prefs = Engine::PrefsStore::Current();
  return prefs != nullptr && prefs->GetInt(Fenra::PrefKeys::DoNotSell, 0) != 0;
}

// The consent SDK's answer: whether ads may be requested now (no SDK: no consent).
bool ConsentGiven() {
  const Platform::ConsentSdk* consent = Platform::ConsentSdk::Current();
  return consent != nullptr && consent->CanRequestAds();
}

// Whether the interstitial may be asked of the facade: the remote gate first (it books the play
// time when it passes), then the wallet.
bool InterstitialAllowed() {
  auto* remote = Fenra::RemoteConfigManager::Instance();
  if (remote == nullptr || !remote->CanShowInterstitial()) return false;
  return !OwnsRemoveAds();
}

}  // namespace

void MyAdManager::OnSingletonAwake() {
  GetNode()->SetDontDestroyOnLoad(true);
  adManagerSettings = Core::AdManagerSettings::FromSettings(Engine::Settings::Current());
}

void MyAdManager::Initialize() {
  AdManager* facade = AdManager::Instance();
  if (facade == nullptr) {
    Engine::Log::Operation(Engine::LogLevel::Warning, "MyAdManager.Initialize", "no ad network facade");
    return;
  }
  // Checked after the facade, so a call made before the facade exists does not use up the single
  // start.
  if (initialized_) return;
  initialized_ = true;
  // NoRemoveAds is passed as a function, so the facade can ask again after a purchase. The
  // do-not-sell and consent answers are plain values read here, so the flow that settles them has
  // to finish before Initialize is called.
  facade->Init(adManagerSettings, AdManager::BannerPosition::BottomCenter, Engine::Color{1, 1, 1, 0}, NoRemoveAds,
               NoRemoveAds, NoRemoveAds, NoRemoveAds,
               [] {
                 const auto* remote = Fenra::RemoteConfigManager::Instance();
                 return remote != nullptr ? remote->InterstitialCap : 0;
               },
               [](bool mute) { SetVolume(mute ? 0.0f : 1.0f); }, SavedDoNotSell(), ConsentGiven());
  fallbackInitialized_ = facade->FallbackAdInitialized.Subscribe([this] { FallbackAdInitialized(); });
}

void MyAdManager::FallbackAdInitialized() {
  AddAppOpenAds();
  EnableSafeResume();
}

void MyAdManager::AddAppOpenAds() {
  // Looks first, so a repeated event does not add a second component.
  if (GetNode()->GetComponent<AppOpenAdManager>() == nullptr) GetNode()->AddComponent<AppOpenAdManager>();
}

void MyAdManager::EnableSafeResume() {
  AppOpenAdManager::IsSafeExit = true;
  if (auto* runner = Utilities::RoutineManager::Instance()) {
    Utilities::WaitAndDoUtil::WaitAndDo(*runner, kSafeResumeSeconds, [] { AppOpenAdManager::IsSafeExit = false; });
  }
}

void MyAdManager::ShowBanner() {
  if (OwnsRemoveAds()) return;
  auto* remote = Fenra::RemoteConfigManager::Instance();
  if (remote == nullptr || !remote->CanShowBanner()) return;
  if (AdManager* facade = AdManager::Instance()) facade->ShowBanner();
}

void MyAdManager::HideBanner() {
  // Hiding has no gate, unlike showing, so a banner already up can still be taken down after
  // remove-ads is bought.
  if (AdManager* facade = AdManager::Instance()) facade->HideBanner();
}

void MyAdManager::DestroyBanner() {
  if (AdManager* facade = AdManager::Instance()) facade->DestroyBanner();
}

void MyAdManager::ShowInterstitial(std::function<void(bool)> onComplete) {
  // The gate is asked once per request, because passing it books play time. A refusal still sets
  // the volume to full before answering false, as the shown path does.
  AdManager* facade = InterstitialAllowed() ? AdManager::Instance() : nullptr;
  if (facade == nullptr) {
    SetVolume(1.0f);
    if (onComplete) onComplete(false);
    return;
  }
  facade->ShowInterstitial([onComplete = std::move(onComplete)](bool shown) {
    SetVolume(1.0f);
    if (onComplete) onComplete(shown);
  });
}

Engine::Task<bool> MyAdManager::ShowInterstitialAsync(std::function<void(bool)> onComplete) {
  AdManager* facade = InterstitialAllowed() ? AdManager::Instance() : nullptr;
  if (facade == nullptr) {
    SetVolume(1.0f);
    if (onComplete) onComplete(false);
    co_return false;
  }
  const bool shown = co_await facade->ShowInterstitialAsync();
  // Only an ad that was really shown is booked. The instance is fetched again because it may have
  // gone while the coroutine was suspended.
  if (shown) {
    if (auto* remote = Fenra::RemoteConfigManager::Instance()) remote->InterstitialEvent();
  }
  SetVolume(1.0f);
  if (onComplete) onComplete(shown);
  co_return shown;
}

void MyAdManager::ShowRewardedAd(std::function<void(RewardedAdResult)> onComplete) {
  // Owning remove-ads does not block rewarded ads; only being offline or having no facade does,
  // and both answer FailedToLoad.
  AdManager* facade = Online() ? AdManager::Instance() : nullptr;
  if (facade == nullptr) {
    if (onComplete) onComplete(RewardedAdResult::FailedToLoad);
    return;
  }
  facade->ShowRewardedAd(std::move(onComplete));
}

Engine::Task<RewardedAdResult> MyAdManager::ShowRewardedAdAsync(std::function<void(RewardedAdResult)> onComplete) {
  AdManager* facade = Online() ? AdManager::Instance() : nullptr;
  if (facade == nullptr) {
    if (onComplete) onComplete(RewardedAdResult::FailedToLoad);
    co_return RewardedAdResult::FailedToLoad;
  }
  const RewardedAdResult result = co_await facade->ShowRewardedAdAsync();
  if (result == RewardedAdResult::Rewarded) {
    const auto* remote = Fenra::RemoteConfigManager::Instance();
    // With the cap active, a granted reward moves the last-interstitial mark to the present play
    // time: a reward at play time 600 stores 600, so spacing measured from that mark starts over.
    // Cancelled or failed ads leave it alone.
    if (remote != nullptr && remote->rewardedCapActive == 1) {
      Fenra::PrefsHelper::SetLastInterstitialTime(Fenra::PrefsHelper::PlayTime());
    }
  }
  if (onComplete) onComplete(result);
  co_return result;
}

bool MyAdManager::IsBannerViewVisible() {
  const AdManager* facade = AdManager::Instance();
  return facade != nullptr && facade->IsBannerViewVisible;
}

bool MyAdManager::ShouldDisplayBannerView() {
  const AdManager* facade = AdManager::Instance();
  return facade != nullptr && facade->ShouldDisplayBannerView;
}

bool MyAdManager::IsInterstitialAdReady() {
  // Tells only whether the facade has an ad ready. The gates are not asked here, so
  // ShowInterstitial may still answer false after this returns true.
  const AdManager* facade = AdManager::Instance();
  return facade != nullptr && facade->IsInterstitialAdReady();
}

bool MyAdManager::IsRewardedAdReady() {
  const AdManager* facade = AdManager::Instance();
  return facade != nullptr && facade->IsRewardedAdReady();
}

}  // namespace FenraStudio::FenraLibs::AdsManager::CustomizableScripts
