// A wheel category question played headless on the manual clock, with the mode frame, the
// question screens and the shipped level-end reactions:
//   WheelQuestion: the question shown, answered right, its level end recorded in the data store
//     and its result sequence (reaction, count-up, credit, submit) run back to the entry screen;
//     "speedup" is the simulated time divided by the CPU time it took.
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
#include "game/data/database.h"
#include "game/data/level_data_group.h"
#include "game/data/wallet.h"
#include "game/modes/complete_animation_prefab.h"
#include "game/modes/fail_canvas.h"
#include "game/modes/game_mode.h"
#include "game/modes/mode_prefab.h"
#include "game/modes/wheel/fail_canvas.h"
#include "game/modes/wheel/level_resource.h"
#include "game/modes/wheel/play_canvas.h"
#include "game/modes/wheel/question_prefab.h"
#include "game/modes/wheel/success_canvas.h"
#include "game/modes/wheel/word_button.h"

#include <benchmark/benchmark.h>

#include <ctime>
#include <memory>
#include <string>

namespace {

using BenchCommon::QuietSink;

// The wheel's part of the controller: a question's success shows the result, its submit the
// entry screen again.
class BenchController final : public Fenra::GameMode::GameMode {
 public:
  int submits = 0;
  void OnLevelSuccess(const LevelData& levelData) override {
    Fenra::GameMode::GameMode::OnLevelSuccess(levelData);
    StartTask(SetState(GameModeState::Success));
  }
  void Submit() override {
    ++submits;
    StartTask(SetState(GameModeState::Initial));
  }
};

class OneQuestion final : public Fenra::GameMode::LevelDataGroup {
 public:
  void Initialize() override {
    auto record = std::make_shared<Fenra::Classes::LevelData>();
    record->levelID = "History-0";
    record->status = Status::Closed;
    record->completeStats.emplace();
    record->rewards.emplace();
    levelDatas.push_back(record);
  }
};

struct QuestionScene : BenchCommon::ModeScene {
  Fenra::GameMode::LevelDataGroup* group = nullptr;
  BenchController* controller = nullptr;
  Fenra::GameMode::ZazirAvEzi::PlayCanvas* play = nullptr;

  QuestionScene() {
    group = store->AddChild("History")->AddComponent<OneQuestion>();
    group->gameMode = Enums::GameMode::GameMode::ZazirAvEzi;
    group->groupID = "History";
    Fenra::GameMode::ModeDefinition definition;
    definition.nodeName = "ZazirAvEziGameMode";
    definition.gameMode = Enums::GameMode::GameMode::ZazirAvEzi;
    definition.controller = Fenra::GameMode::ControllerOf<BenchController>();
    definition.play = Fenra::GameMode::ZazirAvEzi::BuildQuestionPlayCanvas;
    definition.success = Fenra::GameMode::ZazirAvEzi::BuildQuestionSuccessCanvas;
    definition.fail = Fenra::GameMode::ZazirAvEzi::BuildQuestionFailCanvas;
    const Fenra::GameMode::ModeFrame frame = Fenra::GameMode::BuildModeFrame(canvas, definition);
    controller = static_cast<BenchController*>(frame.controller);
    play = static_cast<Fenra::GameMode::ZazirAvEzi::PlayCanvas*>(frame.play);
    host->Step(1.0 / 60.0);
  }

  // One question shown, answered right and its result run back to the entry screen.
  bool PlayOne() {
    group->GetLevelData(0)->status = Status::Closed;
    controller->OnSelectLevel("History", group->GetLevelData(0));
    auto content = std::make_shared<Fenra::GameMode::ZazirAvEzi::LevelResource>();
    content->question = "Which empire built the city of Machu Picchu high in the Andes mountains of Peru?";
    content->correctAnswer = "Inca";
    content->wrongAnswer1 = "Aztec";
    content->wrongAnswer2 = "Maya";
    play->levelResource = content;
    controller->StartTask(controller->SetState(GameModeState::Play));
    auto clickable = [this] {
      for (const auto& button : play->wordButtons) {
        if (button.Get() == nullptr || !button.Get()->canClick) return false;
      }
      return true;
    };
    if (!StepUntil(clickable, 10)) return false;
    for (const auto& button : play->wordButtons) {
      if (button.Get()->word == "Inca") button.Get()->OnClick();
    }
    const int before = controller->submits;
    return StepUntil([this, before] { return controller->submits > before; }, 30) &&
           StepUntil([this] { return controller->state == GameModeState::Initial; }, 5);
  }
};

void BM_WheelQuestion(benchmark::State& state) {
  QuietSink quiet;
  Engine::Log::SetSink(&quiet);
  {
    QuestionScene scene;
    BenchCommon::MeasureSpeedup(state, *scene.host, [&scene] { return scene.PlayOne(); },
                                "the question did not run back to the entry screen");
  }
  Engine::Log::SetSink(nullptr);
}
BENCHMARK(BM_WheelQuestion)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
