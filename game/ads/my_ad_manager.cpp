#include "game/ads/my_ad_manager.h"

#include "engine/awaiters.h"
#include "engine/host.h"
#include "engine/log.h"
#include "engine/task_scope.h"
#include "game/ads/remove_ads.h"
#include "game/core/prefs_helper.h"
#include "game/core/remote_config_manager.h"
#include "platform/ad_network.h"
#include "platform/audio.h"
#include "platform/device.h"

#include <memory>
#include <optional>
#include <utility>

namespace FenraStudio::FenraLibs::AdsManager::CustomizableScripts {
namespace {

using FenraStudio::FenraLibs::AdsManager::OwnsRemoveAds;

void RestoreVolume() {
  if (auto* audio = Platform::Audio::Current()) audio->SetListenerVolume(1.0f);
}

bool Online() {
  const Platform::Device* device = Platform::Device::Current();
  return device != nullptr && device->InternetReachable();
}

// Where an ad network's answer, which may come on its own thread, lands on the main thread.
// Made on the main thread, so that it knows the way back there.
template <class T>
struct Pending {
  std::optional<T> result;
  Engine::MainThreadHandle main;
};

template <class T>
void Deliver(const std::shared_ptr<Pending<T>>& pending, T value) {
  pending->main.Post([pending, value] { pending->result = value; });
}

RewardedAdResult ToResult(Platform::AdNetwork::RewardedOutcome outcome) {
  switch (outcome) {
    case Platform::AdNetwork::RewardedOutcome::Rewarded: return RewardedAdResult::Rewarded;
    case Platform::AdNetwork::RewardedOutcome::Cancelled: return RewardedAdResult::Cancelled;
    case Platform::AdNetwork::RewardedOutcome::FailedToDisplay: return RewardedAdResult::FailedToDisplay;
    case Platform::AdNetwork::RewardedOutcome::FailedToLoad: return RewardedAdResult::FailedToLoad;
    case Platform::AdNetwork::RewardedOutcome::NotLoaded: return RewardedAdResult::NotLoaded;
  }
  return RewardedAdResult::NotLoaded;
}

}  // namespace

void MyAdManager::OnSingletonAwake() { GetNode()->SetDontDestroyOnLoad(true); }

void MyAdManager::Initialize() {
  Platform::AdNetwork* network = Platform::AdNetwork::Current();
  if (network == nullptr) {
    Engine::Log::Operation(Engine::LogLevel::Warning, "MyAdManager.Initialize", "no ad network");
    return;
  }
  if (initialized_) return;
  initialized_ = true;
  network->Initialize([main = Engine::MainThreadHandle()](bool ok) {
    main.Post([ok] {
      Platform::AdNetwork* net = Platform::AdNetwork::Current();
      if (!ok || net == nullptr) {
        Engine::Log::Operation(Engine::LogLevel::Error, "MyAdManager.Initialize", "the ad network did not start");
        return;
      }
      // Full-screen ads are loaded only for players without the remove-ads item.
      if (!OwnsRemoveAds()) net->LoadInterstitial();
      net->LoadRewarded();
    });
  });
}

void MyAdManager::ShowBanner() {
  if (OwnsRemoveAds()) return;
  auto* remote = Fenra::RemoteConfigManager::Instance();
  if (remote == nullptr || !remote->CanShowBanner()) return;
  Platform::AdNetwork* network = Platform::AdNetwork::Current();
  if (network == nullptr || !network->Initialized()) return;
  network->ShowBanner("bottom-center");
}

void MyAdManager::HideBanner() {
  if (Platform::AdNetwork* network = Platform::AdNetwork::Current()) network->HideBanner();
}

void MyAdManager::DestroyBanner() { HideBanner(); }

void MyAdManager::ShowInterstitial(std::function<void(bool)> onComplete) {
  Engine::Spawn(ShowInterstitialAsync(std::move(onComplete)));
}

void MyAdManager::ShowRewardedAd(std::function<void(RewardedAdResult)> onComplete) {
  Engine::Spawn(ShowRewardedAdAsync(std::move(onComplete)));
}

Engine::Task<bool> MyAdManager::ShowInterstitialAsync(std::function<void(bool)> onComplete) {
  auto* remote = Fenra::RemoteConfigManager::Instance();
  Platform::AdNetwork* network = Platform::AdNetwork::Current();
  const bool allowed = remote != nullptr && remote->CanShowInterstitial() && !OwnsRemoveAds();
  if (!allowed || network == nullptr || !network->InterstitialReady()) {
    RestoreVolume();
    if (onComplete) onComplete(false);
    co_return false;
  }
  auto pending = std::make_shared<Pending<bool>>();
  network->ShowInterstitial([pending](bool shown) { Deliver(pending, shown); });
  Engine::WaitUntil closed([pending] { return pending->result.has_value(); });
  co_await closed;
  const bool shown = *pending->result;
  if (shown && remote != nullptr) remote->InterstitialEvent();
  if (Platform::AdNetwork* net = Platform::AdNetwork::Current()) net->LoadInterstitial();
  RestoreVolume();
  if (onComplete) onComplete(shown);
  co_return shown;
}

Engine::Task<RewardedAdResult> MyAdManager::ShowRewardedAdAsync(std::function<void(RewardedAdResult)> onComplete) {
  Platform::AdNetwork* network = Platform::AdNetwork::Current();
  if (!Online()) {
    if (onComplete) onComplete(RewardedAdResult::FailedToLoad);
    co_return RewardedAdResult::FailedToLoad;
  }
  if (network == nullptr || !network->Initialized()) {
    if (onComplete) onComplete(RewardedAdResult::NotInitialized);
    co_return RewardedAdResult::NotInitialized;
  }
  auto pending = std::make_shared<Pending<RewardedAdResult>>();
  network->ShowRewarded(
      [pending](Platform::AdNetwork::RewardedOutcome outcome) { Deliver(pending, ToResult(outcome)); });
  Engine::WaitUntil closed([pending] { return pending->result.has_value(); });
  co_await closed;
  const RewardedAdResult result = *pending->result;
  if (result == RewardedAdResult::Rewarded) {
    auto* remote = Fenra::RemoteConfigManager::Instance();
    if (remote != nullptr && remote->rewardedCapActive == 1) {
      Fenra::PrefsHelper::SetLastInterstitialTime(Fenra::PrefsHelper::PlayTime());
    }
  }
  if (Platform::AdNetwork* net = Platform::AdNetwork::Current()) net->LoadRewarded();
  if (onComplete) onComplete(result);
  co_return result;
}

}  // namespace FenraStudio::FenraLibs::AdsManager::CustomizableScripts
