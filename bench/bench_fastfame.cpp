// A FastFame run played headless on the manual clock, with the FastFame controller, its run and
// result screens and the shipped level-end reactions:
//   FastFameRun: a three-step run shown, each step picked right, its level end recorded in the
//     data store and its result sequence (streak, reaction, count-up, credit, submit) run back to
//     the entry screen; "speedup" is the simulated time divided by the CPU time it took.
//   FastFameRunFrame: one 60 Hz frame of the run screen while its continue offer shows, the offer's
//     streak bar draining and its buttons pulsing over the word buttons.
#include "bench/bench_common.h"
#include "engine/host.h"
#include "engine/log.h"
#include "engine/node.h"
#include "engine/prefs_store.h"
#include "engine/random.h"
#include "engine/resource_store.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/rect_transform.h"
#include "game/core/prefs_helper.h"
#include "game/data/database.h"
#include "game/data/level_resource.h"
#include "game/data/wallet.h"
#include "game/modes/complete_animation_prefab.h"
#include "game/modes/fastfame/continue_module.h"
#include "game/modes/fastfame/fastfame_mode_prefab.h"
#include "game/modes/fastfame/level_data_group.h"
#include "game/modes/fastfame/play_canvas.h"
#include "game/modes/fastfame/play_prefab.h"
#include "game/modes/fastfame/word_button.h"
#include "game/modes/game_mode.h"
#include "game/modes/mode_prefab.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <ctime>
#include <memory>
#include <string>

namespace {

using BenchCommon::QuietSink;

constexpr int kSteps = 3;

std::string RightWord(int step) { return "right" + std::to_string(step); }

std::shared_ptr<Fenra::GameMode::LevelResource> Content() {
  nlohmann::ordered_json level{{"index", 0}, {"question", "Name an animal that runs faster than a horse"}};
  level["steps"] = nlohmann::ordered_json::array();
  for (int s = 0; s < kSteps; ++s) {
    nlohmann::ordered_json wrong = nlohmann::ordered_json::array();
    for (int w = 0; w < Fenra::GameMode::FastFame::kWordButtons - 1; ++w) {
      wrong.push_back("wrong" + std::to_string(s) + "-" + std::to_string(w));
    }
    level["steps"].push_back({{"correctAnswer", RightWord(s)}, {"wrongAnswers", wrong}});
  }
  auto content = std::make_shared<Fenra::GameMode::LevelResource>();
  content->content = level;
  return content;
}

struct RunScene : BenchCommon::ModeScene {
  Fenra::GameMode::GameMode* controller = nullptr;
  Fenra::GameMode::FastFame::PlayCanvas* play = nullptr;

  RunScene() {
    Fenra::GameMode::FastFame::AddFastFameLevelDataGroup(store);
    const Fenra::GameMode::ModeFrame frame = Fenra::GameMode::FastFame::BuildFastFameMode(canvas);
    controller = frame.controller;
    play = static_cast<Fenra::GameMode::FastFame::PlayCanvas*>(frame.play);
    host->Step(1.0 / 60.0);
  }

  bool Clickable() const {
    for (const auto& button : play->wordButtons) {
      if (button.Get() != nullptr && button.Get()->canClick) return true;
    }
    return false;
  }

  bool PickWord(const std::string& word) {
    for (const auto& button : play->wordButtons) {
      if (button.Get() != nullptr && button.Get()->word == word) {
        play->OnSelectWord(button.Get());
        return true;
      }
    }
    return false;
  }

  // The run screen shown with the first step's words taking picks, at the given streak.
  bool StartRun(int streak) {
    Fenra::PrefsHelper::SetFastFameLevel(streak);
    auto record = std::make_shared<Fenra::Classes::LevelData>();
    record->levelID = "0";
    record->levelIndex = 0;
    record->status = Status::Closed;
    play->levelData = record;
    play->levelResource = Content();
    controller->StartTask(controller->SetState(GameModeState::Play));
    return StepUntil([this] { return Clickable(); }, 10);
  }

  // One run at streak 0 shown, won step by step, and its result run back to the entry screen.
  bool PlayOne() {
    if (!StartRun(0)) return false;
    for (int step = 0; step < kSteps; ++step) {
      if (!PickWord(RightWord(step))) return false;
      if (!StepUntil([this] { return !play->PickRunning() && (play->RunEnded() || Clickable()); }, 10)) return false;
    }
    return StepUntil([this] { return controller->state == GameModeState::Success; }, 10) &&
           StepUntil([this] { return controller->state == GameModeState::Initial; }, 30);
  }
};

void BM_FastFameRun(benchmark::State& state) {
  QuietSink quiet;
  Engine::Log::SetSink(&quiet);
  {
    RunScene scene;
    BenchCommon::MeasureSpeedup(state, *scene.host, [&scene] { return scene.PlayOne(); },
                                "the run did not come back to the entry screen");
  }
  Engine::Log::SetSink(nullptr);
}
BENCHMARK(BM_FastFameRun)->Unit(benchmark::kMillisecond);

void BM_FastFameRunFrame(benchmark::State& state) {
  QuietSink quiet;
  Engine::Log::SetSink(&quiet);
  {
    RunScene scene;
    // A wrong pick with a streak at stake: the continue offer loops its drain and pulses until a
    // choice is made, which the benchmark never makes.
    Fenra::GameMode::FastFame::ContinueModule* offer = scene.play->continueModule.Get();
    if (!scene.StartRun(3) || offer == nullptr || !scene.PickWord("wrong0-0") ||
        !scene.StepUntil([offer] { return offer->Showing(); }, 10)) {
      state.SkipWithError("the continue offer did not show");
    } else {
      for (auto _ : state) scene.host->Step(1.0 / 60.0);
      if (!offer->Showing()) state.SkipWithError("the continue offer closed during the frames");
    }
  }
  Engine::Log::SetSink(nullptr);
}
BENCHMARK(BM_FastFameRunFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
