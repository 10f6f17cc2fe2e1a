// The wheel mode played headless on the manual clock:
//   WheelSpin: one whole spin from the tap to the paid coins and the spin button back, on the
//     real game's wheel screen; "ratio" is the simulated time of the spins divided by the CPU time
//     they took;
//   WheelFrame: one frame of the wheel screen at rest, the pin follow and the idle light chase
//     running.
#include "bench/bench_common.h"
#include "app/application.h"
#include "engine/host.h"
#include "engine/log.h"
#include "engine/node.h"
#include "game/core/game_manager.h"
#include "game/data/item_extensions.h"
#include "game/modes/wheel/initial_canvas.h"
#include "game/modes/wheel/light_animation.h"
#include "game/modes/wheel/wheel_module.h"

#include <benchmark/benchmark.h>

#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

using BenchCommon::QuietSink;

namespace Items = Fenra::Extensions::Database::ExtensionMethods;
namespace Wheel = Fenra::GameMode::ZazirAvEzi;

constexpr double kFrame = 1.0 / 60.0;

// The real game started offline and brought into the wheel mode; entry is null when it failed.
struct WheelRun {
  explicit WheelRun(const char* name)
      : dir(std::filesystem::temp_directory_path() /
            ("tallyquest-bench-" + std::to_string(::getpid()) + "-" + name)) {
    std::filesystem::remove_all(dir);
    App::Options options;
    options.headless = true;
    options.offline = true;
    options.dataDir = dir;
    options.seed = 1;
    app = std::make_unique<App::Application>(options);
    std::string error;
    if (!app->Start(error)) return;
    Engine::Host& host = app->GetHost();
    const bool onMenu = host.RunUntil(
        [] {
          const Fenra::GameManager* game = Fenra::GameManager::Instance();
          return game != nullptr && game->GameState() == GameState::Main;
        },
        30.0);
    if (!onMenu) return;
    host.Advance(1.0, kFrame);
    Fenra::GameManager::Instance()->GameModeRequest(Enums::GameMode::GameMode::ZazirAvEzi);
    host.Advance(3.0, kFrame);
    Engine::Node* screen = host.Find("GameModes/ZazirAvEziGameMode/InitialCanvas/Screen");
    if (screen == nullptr) return;
    entry = screen->GetComponent<Wheel::InitialCanvas>();
  }
  ~WheelRun() {
    if (app) app->Shutdown();
    app.reset();
    std::filesystem::remove_all(dir);
  }

  std::filesystem::path dir;
  std::unique_ptr<App::Application> app;
  Wheel::InitialCanvas* entry = nullptr;
};

double CpuSeconds() { return static_cast<double>(std::clock()) / CLOCKS_PER_SEC; }

void BM_WheelSpin(benchmark::State& state) {
  QuietSink quiet;
  Engine::Log::SetSink(&quiet);
  {
    WheelRun run("wheel-spin");
    Wheel::WheelModule* wheel = run.entry != nullptr ? run.entry->wheelModule.Get() : nullptr;
    if (wheel == nullptr) {
      state.SkipWithError("the wheel screen did not show");
    } else {
      // Every spin lands on the coins, the longest payout on the wheel screen.
      for (Wheel::WheelElement& element : wheel->elements) {
        element.rates.assign(5, element.type == Wheel::WheelResult::Coin ? 1 : 0);
      }
      Engine::Host& host = run.app->GetHost();
      double simulated = 0;
      double cpu = 0;
      for (auto _ : state) {
        Items::SetCount(ItemType::Ticket, 5);
        const double startTime = host.RealTime();
        const double startCpu = CpuSeconds();
        run.entry->OnClickSpin();
        while (run.entry->playingAnimation) host.Step(kFrame);
        cpu += CpuSeconds() - startCpu;
        simulated += host.RealTime() - startTime;
      }
      if (cpu > 0) state.counters["ratio"] = simulated / cpu;
    }
  }
  Engine::Log::SetSink(nullptr);
}
BENCHMARK(BM_WheelSpin)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_WheelFrame(benchmark::State& state) {
  QuietSink quiet;
  Engine::Log::SetSink(&quiet);
  {
    WheelRun run("wheel-frame");
    if (run.entry == nullptr) {
      state.SkipWithError("the wheel screen did not show");
    } else {
      Engine::Host& host = run.app->GetHost();
      const Wheel::WheelModule* wheel = run.entry->wheelModule.Get();
      const Wheel::LightAnimation* lights = wheel != nullptr ? wheel->lightAnimation.Get() : nullptr;
      if (lights == nullptr || !lights->IdleRunning()) state.SkipWithError("the idle chase does not run");
      for (auto _ : state) host.Step(kFrame);
    }
  }
  Engine::Log::SetSink(nullptr);
}
BENCHMARK(BM_WheelFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
