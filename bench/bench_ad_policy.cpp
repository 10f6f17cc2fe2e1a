// What one decision of the ad policy costs on the real game, headless and online on the main menu
// with every simulated ad network up and its units loaded. The target is at most 2 µs each.
//   BannerDecision: a banner request while the banner is already wanted (the wallet, the remote
//     gate and the facade's flags are read; nothing new is asked of a network).
//   InterstitialDecision: an interstitial request within the play-time cap (the remote gate reads
//     the next Main level and the saved play times and refuses; the volume is set back to full).
//   RewardedDecision: a rewarded request while the device is offline (refused at once) and the
//     facade's readiness test a button would make.
#include "bench/bench_common.h"
#include "app/application.h"
#include "engine/host.h"
#include "engine/log.h"
#include "game/ads/my_ad_manager.h"
#include "game/core/game_manager.h"
#include "game/core/prefs_helper.h"
#include "platform/device.h"
#include "tests/support/loopback_game_server.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

using FenraStudio::FenraLibs::AdsManager::CustomizableScripts::MyAdManager;

// A device that has lost its connection; everything else as the one it stands in for.
class OfflineDevice final : public Platform::Device {
 public:
  explicit OfflineDevice(Platform::Device& real) : real_(real) {}
  bool InternetReachable() const override { return false; }
  int SystemLanguage() const override { return real_.SystemLanguage(); }
  std::string DeviceIdentifier() override { return real_.DeviceIdentifier(); }

 private:
  Platform::Device& real_;
};

// The game on the main menu with the ad networks up (quick simulated networks).
struct PolicyScene {
  BenchCommon::QuietSink sink;
  Engine::LogSink* previousSink = Engine::Log::SetSink(&sink);
  std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("tallyquest-bench-ad-policy-" + std::to_string(::getpid()));
  TestSupport::LoopbackGameServer server;
  std::unique_ptr<App::Application> app;
  std::string error;

  PolicyScene() {
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "data");
    if (!server.Start()) {
      error = "the loopback game server did not start";
      return;
    }
    const nlohmann::json settings = {{"serverScheme", "http"},
                                     {"serverHost", "127.0.0.1"},
                                     {"serverPort", server.Port()},
                                     {"serverKey", server.ServerKey()},
                                     {"simulatedAdMediationInitializeDelayMs", 0},
                                     {"simulatedAdMediationLoadDelayMs", 0},
                                     {"simulatedAdFallbackInitializeDelayMs", 0},
                                     {"simulatedAdFallbackLoadDelayMs", 0}};
    std::ofstream(dir / "settings.json") << settings.dump();
    App::Options options;
    options.headless = true;
    options.dataDir = dir / "data";
    options.settingsFile = dir / "settings.json";
    options.seed = 7;
    app = std::make_unique<App::Application>(options);
    if (!app->Start(error)) return;
    Engine::Host& host = app->GetHost();
    const bool onMain = host.RunUntil(
        [] {
          const Fenra::GameManager* game = Fenra::GameManager::Instance();
          return game != nullptr && game->GameState() == GameState::Main && MyAdManager::IsRewardedAdReady() &&
                 MyAdManager::IsInterstitialAdReady();
        },
        30.0);
    if (!onMain) error = "the game did not reach the main menu with its ads loaded";
  }
  ~PolicyScene() {
    if (app != nullptr) app->Shutdown();
    app.reset();
    std::filesystem::remove_all(dir);
    Engine::Log::SetSink(previousSink);
  }
};

void BM_BannerDecision(benchmark::State& state) {
  PolicyScene scene;
  if (!scene.error.empty()) {
    state.SkipWithError(scene.error.c_str());
    return;
  }
  MyAdManager::ShowBanner();
  if (!MyAdManager::ShouldDisplayBannerView()) {
    state.SkipWithError("the banner was not wanted");
    return;
  }
  for (auto _ : state) {
    MyAdManager::ShowBanner();
    benchmark::DoNotOptimize(MyAdManager::ShouldDisplayBannerView());
  }
}
BENCHMARK(BM_BannerDecision)->Unit(benchmark::kNanosecond);

void BM_InterstitialDecision(benchmark::State& state) {
  PolicyScene scene;
  if (!scene.error.empty()) {
    state.SkipWithError(scene.error.c_str());
    return;
  }
  // The last interstitial was just now: the play-time cap refuses the next.
  Fenra::PrefsHelper::SetPlayTime(1000);
  Fenra::PrefsHelper::SetLastInterstitialTime(1000);
  for (auto _ : state) {
    Engine::Task<bool> shown = MyAdManager::ShowInterstitialAsync();
    if (!shown.IsCompleted() || shown.Get()) {
      state.SkipWithError("the interstitial was not refused at once");
      return;
    }
  }
}
BENCHMARK(BM_InterstitialDecision)->Unit(benchmark::kNanosecond);

void BM_RewardedDecision(benchmark::State& state) {
  PolicyScene scene;
  if (!scene.error.empty()) {
    state.SkipWithError(scene.error.c_str());
    return;
  }
  Platform::Device* real = Platform::Device::Current();
  OfflineDevice offline(*real);
  Platform::Device::SetCurrent(&offline);
  for (auto _ : state) {
    benchmark::DoNotOptimize(MyAdManager::IsRewardedAdReady());
    Engine::Task<RewardedAdResult> result = MyAdManager::ShowRewardedAdAsync();
    if (!result.IsCompleted() || result.Get() != RewardedAdResult::FailedToLoad) {
      state.SkipWithError("the rewarded ad was not refused at once");
      break;
    }
  }
  Platform::Device::SetCurrent(real);
}
BENCHMARK(BM_RewardedDecision)->Unit(benchmark::kNanosecond);

}  // namespace

BENCHMARK_MAIN();
