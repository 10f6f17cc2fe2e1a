// The game drawn in a window with the software renderer (run it on a display, or under xvfb-run):
//   MainLevelFramesInWindow: the first Main level played through its tutorial by the headless
//     tests' script, every frame stepped and drawn; the counters give the frame time percentiles
//     (frame start to drawn end, milliseconds) and the text textures made by frames whose labels
//     did not change.
#include "bench/bench_common.h"
#include "app/application.h"
#include "app/script_runner.h"
#include "app/window_session.h"
#include "engine/data_directory.h"
#include "engine/host.h"
#include "engine/log.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using BenchCommon::QuietSink;

std::string TutorialScript() {
  return Engine::ReadFile(std::string(TALLYQUEST_SOURCE_DIR) + "/tests/app/main_tutorial_level.script").value_or("");
}

double Percentile(std::vector<double> values, double share) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const auto index = static_cast<std::size_t>(share * static_cast<double>(values.size() - 1) + 0.5);
  return values[std::min(index, values.size() - 1)];
}

void BM_MainLevelFramesInWindow(benchmark::State& state) {
  QuietSink quiet;
  Engine::Log::SetSink(&quiet);
  const auto dir = std::filesystem::temp_directory_path() / ("tallyquest-bench-window-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::vector<double> frames;
  double stillFrameTextures = 0;
  for (auto _ : state) {
    App::Options options;
    options.software = true;
    options.offline = true;
    options.seed = 1;
    options.dataDir = dir;
    App::Application app(options);
    std::string error;
    if (!app.Start(error)) {
      state.SkipWithError(error.c_str());
      break;
    }
    App::ScriptRunner runner;
    app.RegisterCommands(runner);
    // The start-up is not the level: the frames counted begin with the Main button.
    std::istringstream toMenu("until Main 10000\nrun 500\n");
    if (!runner.Run(toMenu).ok) {
      state.SkipWithError("the main menu was not reached");
      break;
    }
    app.Window()->ClearFrameSeconds();
    std::istringstream level(TutorialScript());
    const auto result = runner.Run(level);
    if (!result.ok) {
      state.SkipWithError(result.message.c_str());
      break;
    }
    frames = app.Window()->FrameSeconds();
    // Two frames of the main menu at rest: the second draws only labels drawn before.
    app.GetHost().Advance(2.0);
    app.GetHost().Step(1.0 / 60.0);
    stillFrameTextures = app.Window()->NewTextTexturesLastFrame();
    app.Shutdown();
    std::filesystem::remove_all(dir);
  }
  state.counters["frames"] = static_cast<double>(frames.size());
  state.counters["p50_ms"] = Percentile(frames, 0.50) * 1000;
  state.counters["p95_ms"] = Percentile(frames, 0.95) * 1000;
  state.counters["max_ms"] = Percentile(frames, 1.0) * 1000;
  state.counters["still_frame_new_text_textures"] = stillFrameTextures;
  Engine::Log::SetSink(nullptr);
}
BENCHMARK(BM_MainLevelFramesInWindow)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
