// What the ad layer costs a frame once its networks are up: the mediation and fallback adapters
// over their simulated SDKs with every unit loaded, the pre-bid source started, and a banner on
// screen. The target is at most 20 µs of ad work per frame.
#include "bench/bench_common.h"
#include "engine/frame_clock.h"
#include "engine/host.h"
#include "engine/log.h"
#include "engine/node.h"
#include "game/ads/ad_manager.h"
#include "game/ads/ad_manager_settings.h"
#include "game/ads/fallback_ad_manager.h"
#include "game/ads/mediation_ad_manager.h"
#include "game/ads/prebid_ad_manager.h"
#include "game/util/thread_dispatcher.h"
#include "platform/ads/ad_screen.h"
#include "platform/ads/node_ad_screen.h"
#include "platform/ads/simulated_fallback_sdk.h"
#include "platform/ads/simulated_mediation_sdk.h"
#include "platform/ads/simulated_prebid_sdk.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

using namespace FenraStudio::FenraLibs::AdsManager::Core;

AdManagerSettings Configured() {
  AdManagerSettings settings;
  settings._mediationSdkKey = std::string(43, 'k') + std::string(43, '9');
  settings._mediationAndroidBannerAdUnitId = "m/banner";
  settings._mediationAndroidInterstitialAdUnitId = "m/interstitial";
  settings._mediationAndroidRewardedAdUnitId = "m/rewarded";
  settings._fallbackAndroidBannerAdUnitId = "f/banner";
  settings._fallbackAndroidInterstitialAdUnitId = "f/interstitial";
  settings._fallbackAndroidRewardedAdUnitIds = {"f/rewarded-1", "f/rewarded-2"};
  settings._prebidAndroidAppId = "p/app";
  settings._prebidAndroidBannerSlotId = "p/banner";
  settings._prebidAndroidVideoInterstitialSlotId = "p/interstitial";
  settings._prebidAndroidRewardedVideoSlotId = "p/rewarded";
  return settings;
}

// The ad layer alone on a host: nothing else runs in its frames.
struct AdScene {
  BenchCommon::QuietSink sink;
  Engine::LogSink* previousSink = Engine::Log::SetSink(&sink);
  Engine::Host host{std::make_unique<Engine::ManualFrameClock>()};
  AdManagerSettings settings = Configured();
  Platform::Ads::NodeAdScreen screen{host};
  Platform::Ads::AdScreen* previousScreen = Platform::Ads::AdScreen::SetCurrent(&screen);
  std::unique_ptr<Platform::Ads::SimulatedMediationSdk> mediationSdk =
      std::make_unique<Platform::Ads::SimulatedMediationSdk>();
  std::unique_ptr<Platform::Ads::SimulatedFallbackSdk> fallbackSdk =
      std::make_unique<Platform::Ads::SimulatedFallbackSdk>();
  std::unique_ptr<Platform::Ads::SimulatedPrebidSdk> prebidSdk = std::make_unique<Platform::Ads::SimulatedPrebidSdk>();
  Engine::Node* node = nullptr;
  MediationAdManager* mediation = nullptr;
  FallbackAdManager* fallback = nullptr;
  PrebidAdManager* prebid = nullptr;
  Engine::Subscription startPrebid;

  AdScene() {
    AdManager::ADManagerSettings = &settings;
    Platform::Ads::MediationSdk::SetCurrent(mediationSdk.get());
    Platform::Ads::FallbackSdk::SetCurrent(fallbackSdk.get());
    Platform::Ads::PrebidSdk::SetCurrent(prebidSdk.get());
    FenraStudio::FenraLibs::Utilities::ThreadDispatcher::Init();
    node = host.CreateNode("AdManager");
    mediation = node->AddComponent<MediationAdManager>();
    fallback = node->AddComponent<FallbackAdManager>();
    prebid = node->AddComponent<PrebidAdManager>();
    prebid->SetMediationUnits(mediationSdk.get());
    // The bids go to the mediation units once the mediation network is up.
    startPrebid = mediation->Initialized.Subscribe([this] { Engine::Spawn(prebid->Init(true, true)); });
    fallback->Init(Platform::Ads::FallbackAdPosition::Bottom, true, true);
    mediation->Init(Platform::Ads::MediationBannerPosition::BottomCenter, true, true, std::nullopt, [](bool) {},
                    false, true);
  }
  ~AdScene() {
    // The adapters go first: they hold subscriptions to their SDKs' events.
    startPrebid.Reset();
    Engine::Destroy(node);
    host.Step(1.0 / 60);
    prebidSdk.reset();
    fallbackSdk.reset();
    mediationSdk.reset();
    Platform::Ads::MediationSdk::SetCurrent(nullptr);
    Platform::Ads::FallbackSdk::SetCurrent(nullptr);
    Platform::Ads::PrebidSdk::SetCurrent(nullptr);
    Platform::Ads::AdScreen::SetCurrent(previousScreen);
    AdManager::ADManagerSettings = nullptr;
    Engine::Log::SetSink(previousSink);
  }

  // Every network started, every unit loaded and the mediation banner on screen.
  bool Ready() {
    const bool up = host.RunUntil(
        [this] {
          // The fallback SDK answers on its worker, which a manual clock's frames can outrun.
          fallbackSdk->WaitForWorker();
          return mediation->InitializationState() == AdManager::InitState::Initialized &&
                 fallback->InitializationState() == AdManager::InitState::Initialized && mediation->IsInterstitialReady() &&
                 mediation->IsRewardedReady() && fallback->IsInterstitialReady() && fallback->IsRewardedReady() &&
                 prebidSdk->Recorded().answered == 3;
        },
        30.0);
    if (!up) return false;
    return host.RunUntil([this] { return mediation->TryShowBanner(); }, 30.0) && mediation->IsBannerAdVisible;
  }
};

void BM_AdFrameWithEveryNetworkLoadedAndABannerShowing(benchmark::State& state) {
  AdScene scene;
  if (!scene.Ready()) {
    state.SkipWithError("the networks did not load");
    return;
  }
  for (auto _ : state) {
    scene.host.Step(1.0 / 60);
  }
  if (!scene.mediation->IsBannerAdVisible) state.SkipWithError("the banner went away");
}
BENCHMARK(BM_AdFrameWithEveryNetworkLoadedAndABannerShowing)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
