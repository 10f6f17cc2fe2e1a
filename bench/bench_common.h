// What the benchmarks share: a log that keeps quiet while they run, and the speed-up figure of a
// scene played on its manual clock.
#pragma once

#include "engine/frame_clock.h"
#include "engine/host.h"
#include "engine/log.h"
#include "engine/node.h"
#include "engine/prefs_store.h"
#include "engine/random.h"
#include "engine/resource_store.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/rect_transform.h"
#include "game/data/database.h"
#include "game/data/wallet.h"
#include "game/modes/complete_animation_prefab.h"

#include <benchmark/benchmark.h>

#include <ctime>
#include <memory>
#include <string_view>

namespace BenchCommon {

// Swallows every log line, so that a benchmark measures the game and not the terminal.
class QuietSink final : public Engine::LogSink {
 public:
  void Write(Engine::LogLevel, std::string_view) override {}
};

// Runs playOne (false: it did not finish, reported as the error) once per iteration and sets the
// counter "speedup": the host's simulated time divided by the CPU time the plays took.
template <class PlayOne>
void MeasureSpeedup(benchmark::State& state, Engine::Host& host, PlayOne playOne, const char* error) {
  double simulated = 0;
  double cpu = 0;
  for (auto _ : state) {
    const double startedAt = host.RealTime();
    const std::clock_t begin = std::clock();
    if (!playOne()) {
      state.SkipWithError(error);
      break;
    }
    cpu += static_cast<double>(std::clock() - begin) / CLOCKS_PER_SEC;
    simulated += host.RealTime() - startedAt;
  }
  if (cpu > 0) state.counters["speedup"] = simulated / cpu;
}

// A mode's scene on a manual clock: fresh preferences, the shipped assets, a seeded random source,
// the data store (`store`, for the mode's lists) and a canvas (`canvas`, for the mode's frame)
// with the level-end reaction on it. Everything it installed is put back when it goes.
struct ModeScene {
  Engine::PrefsStore prefs;
  Engine::PrefsStore* previousPrefs = Engine::PrefsStore::SetCurrent(&prefs);
  Engine::ResourceStore resources{Engine::ResourceStore::DefaultRoot()};
  Engine::ResourceStore* previousResources = Engine::ResourceStore::SetCurrent(&resources);
  Engine::RandomSource random{3};
  Engine::RandomSource* previousRandom = Engine::RandomSource::SetCurrent(&random);
  std::unique_ptr<Engine::Host> host = std::make_unique<Engine::Host>(std::make_unique<Engine::ManualFrameClock>());
  Engine::Node* store = nullptr;
  Engine::Node* canvas = nullptr;

  ModeScene() {
    Fenra::Database::Wallet::Wallet::Unload();
    store = host->CreateNode("Database");
    store->AddComponent<Fenra::Database::Database>();
    canvas = host->CreateNode("Canvas");
    canvas->AddComponent<Engine::UI::Canvas>();
    canvas->AddComponent<Engine::UI::GraphicRaycaster>();
    Engine::UI::RectTransform::Of(canvas);
    Fenra::GameMode::BuildCompleteAnimation(canvas);
  }
  ~ModeScene() {
    host.reset();
    Fenra::Database::Wallet::Wallet::Unload();
    Engine::RandomSource::SetCurrent(previousRandom);
    Engine::ResourceStore::SetCurrent(previousResources);
    Engine::PrefsStore::SetCurrent(previousPrefs);
  }
  ModeScene(const ModeScene&) = delete;
  ModeScene& operator=(const ModeScene&) = delete;

  // Frames of 60 Hz until the condition holds; false after `limit` simulated seconds.
  template <class Condition>
  bool StepUntil(Condition condition, double limit) {
    for (double elapsed = 0; elapsed < limit; elapsed += 1.0 / 60.0) {
      if (condition()) return true;
      host->Step(1.0 / 60.0);
    }
    return condition();
  }
};

}  // namespace BenchCommon
