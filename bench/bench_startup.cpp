// Start-up of the headless game to the main menu, and the cost of one frame of the core once there.
#include "bench/bench_common.h"
#include "app/application.h"
#include "engine/host.h"
#include "engine/log.h"
#include "game/core/game_manager.h"
#include "game/data/item_extensions.h"
#include "game/data/wallet.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

using BenchCommon::QuietSink;

std::filesystem::path FreshDataDir(int run) {
  auto dir = std::filesystem::temp_directory_path() /
             ("tallyquest-bench-" + std::to_string(::getpid()) + "-" + std::to_string(run));
  std::filesystem::remove_all(dir);
  return dir;
}

App::Options Headless(const std::filesystem::path& dir) {
  App::Options options;
  options.headless = true;
  options.dataDir = dir;
  options.seed = 1;
  return options;
}

bool InMain() {
  const auto* game = Fenra::GameManager::Instance();
  return game != nullptr && game->GameState() == GameState::Main;
}

// Everything from building the services to the committed Main state, on a first run.
void BM_HeadlessStartUpToMain(benchmark::State& state) {
  QuietSink quiet;
  Engine::Log::SetSink(&quiet);
  int run = 0;
  for (auto _ : state) {
    const auto dir = FreshDataDir(run++);
    {
      App::Application app(Headless(dir));
      std::string error;
      if (!app.Start(error) || !app.GetHost().RunUntil(InMain, 60.0)) state.SkipWithError("no main menu");
      app.Shutdown();
    }
    state.PauseTiming();
    std::filesystem::remove_all(dir);
    state.ResumeTiming();
  }
  Engine::Log::SetSink(nullptr);
}
BENCHMARK(BM_HeadlessStartUpToMain)->Unit(benchmark::kMillisecond);

// Runs `body` on the host of a first-run game that has reached the main menu, then shuts it down.
template <class Body>
void InMainMenu(benchmark::State& state, int run, Body body) {
  QuietSink quiet;
  Engine::Log::SetSink(&quiet);
  const auto dir = FreshDataDir(run);
  {
    App::Application app(Headless(dir));
    std::string error;
    if (!app.Start(error) || !app.GetHost().RunUntil(InMain, 60.0)) state.SkipWithError("no main menu");
    body(app.GetHost());
    app.Shutdown();
  }
  std::filesystem::remove_all(dir);
  Engine::Log::SetSink(nullptr);
}

// One frame of the core (managers, clock, no screens) in the main-menu state.
void BM_CoreFrameInMain(benchmark::State& state) {
  InMainMenu(state, -1, [&state](Engine::Host& host) {
    for (auto _ : state) host.Step(1.0 / 60.0);
  });
}
BENCHMARK(BM_CoreFrameInMain)->Unit(benchmark::kMicrosecond);

// One frame of the main menu with its wallet counters drawn and the ticket countdown running (a
// ticket is spent first, so the clock redraws the countdown each second). With argument 1 a coin
// also lands every frame (a redraw of the coin counter and its change animation), the busiest a
// reward flight makes the counters.
void BM_MainMenuFrameWithCounters(benchmark::State& state) {
  InMainMenu(state, -2, [&state](Engine::Host& host) {
    Fenra::Extensions::Database::ExtensionMethods::Add(ItemType::Ticket, -1);
    host.Advance(2.0);
    const bool coinEachFrame = state.range(0) != 0;
    for (auto _ : state) {
      if (coinEachFrame) Fenra::Database::Wallet::Wallet::ForceUpdateItem(ItemType::Coin);
      host.Step(1.0 / 60.0);
    }
  });
}
BENCHMARK(BM_MainMenuFrameWithCounters)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
