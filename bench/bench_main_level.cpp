// The Main mode played headless on the manual clock:
//   TutorialLevelPlayedHeadless: a fresh run from start-up to the claimed first level and back on
//     the main menu, driven by the same script as the headless tests; "speedup" is the simulated
//     time of the run divided by the wall time it took;
//   PlayScreenFrame: one frame once the play screen of the first level is up, its tutorial step
//     and screen animations running.
#include "bench/bench_common.h"
#include "app/application.h"
#include "app/script_runner.h"
#include "engine/data_directory.h"
#include "engine/host.h"
#include "engine/log.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <sstream>
#include <string>
#include <unistd.h>

namespace {

using BenchCommon::QuietSink;

std::filesystem::path FreshDataDir(const char* name) {
  auto dir = std::filesystem::temp_directory_path() / ("tallyquest-bench-" + std::to_string(::getpid()) + "-" + name);
  std::filesystem::remove_all(dir);
  return dir;
}

App::Options Headless(const std::filesystem::path& dir) {
  App::Options options;
  options.headless = true;
  options.offline = true;
  options.dataDir = dir;
  options.seed = 1;
  return options;
}

std::string TutorialScript() {
  return Engine::ReadFile(std::string(TALLYQUEST_SOURCE_DIR) + "/tests/app/main_tutorial_level.script").value_or("");
}

App::ScriptRunner::Result RunScript(App::Application& app, const std::string& script) {
  App::ScriptRunner runner;
  app.RegisterCommands(runner);
  std::istringstream in(script);
  return runner.Run(in);
}

void BM_TutorialLevelPlayedHeadless(benchmark::State& state) {
  QuietSink quiet;
  Engine::Log::SetSink(&quiet);
  const std::string script = TutorialScript();
  double simulated = 0;
  double wall = 0;
  for (auto _ : state) {
    const auto dir = FreshDataDir("level");
    {
      const auto begin = std::chrono::steady_clock::now();
      App::Application app(Headless(dir));
      std::string error;
      if (!app.Start(error)) {
        state.SkipWithError("the game did not start");
        break;
      }
      const auto result = RunScript(app, script);
      if (!result.ok) {
        state.SkipWithError(result.message.c_str());
        break;
      }
      simulated += app.GetHost().RealTime();
      app.Shutdown();
      wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    }
    state.PauseTiming();
    std::filesystem::remove_all(dir);
    state.ResumeTiming();
  }
  if (wall > 0) state.counters["speedup"] = simulated / wall;
  Engine::Log::SetSink(nullptr);
}
BENCHMARK(BM_TutorialLevelPlayedHeadless)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_PlayScreenFrame(benchmark::State& state) {
  QuietSink quiet;
  Engine::Log::SetSink(&quiet);
  const auto dir = FreshDataDir("frame");
  {
    App::Application app(Headless(dir));
    std::string error;
    if (!app.Start(error)) state.SkipWithError("the game did not start");
    const auto result = RunScript(app, "until Main 10000\nrun 500\ntap-text Play\nrun 300\n");
    if (!result.ok) state.SkipWithError(result.message.c_str());
    Engine::Host& host = app.GetHost();
    for (auto _ : state) host.Step(1.0 / 60.0);
    app.Shutdown();
  }
  std::filesystem::remove_all(dir);
  Engine::Log::SetSink(nullptr);
}
BENCHMARK(BM_PlayScreenFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
