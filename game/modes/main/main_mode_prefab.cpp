#include "game/modes/main/main_mode_prefab.h"

#include "engine/log.h"
#include "engine/node.h"
#include "engine/task.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/core/tutorial_step_ids.h"
#include "game/modes/complete_animation.h"
#include "game/modes/main/fail_canvas.h"
#include "game/modes/main/game_mode.h"
#include "game/modes/main/initial_canvas.h"
#include "game/modes/main/level_data_group.h"
#include "game/modes/main/play_canvas.h"
#include "game/modes/main/success_animation.h"
#include "game/modes/main/success_animation_prefab.h"
#include "game/modes/main/success_canvas.h"
#include "game/modes/main/success_canvas_prefab.h"
#include "game/modes/play_canvas.h"
#include "game/modes/success_canvas.h"
#include "game/tutorial/tutorial_manager.h"
#include "game/tutorial/tutorial_manager_prefab.h"
#include "game/tutorial/tutorial_step.h"
#include "game/tutorial/tutorial_part.h"
#include "game/ui/prefab/graphics.h"
#include "game/ui/prefab/layout.h"
#include "game/ui/prefab/palette.h"
#include "game/util/guard.h"

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

namespace Fenra::GameMode::Main {
namespace {

namespace StepIds = Fenra::TutorialStepIds;

Fenra::GameMode::InitialCanvas* AddInitialScreen(Engine::Node* screen) { return screen->AddComponent<InitialCanvas>(); }

Fenra::GameMode::FailCanvas* AddFailScreen(Engine::Node* screen) {
  screen->AddComponent<Engine::UI::Image>()->SetColor(Prefab::kScreenDark);
  auto* fail = screen->AddComponent<FailCanvas>();
  Engine::Node* label = Prefab::AddCenteredNode(screen, "DemoText", {0, 0}, {900, 200});
  fail->demoText = Prefab::AddPlainLabel(label, "", 72, Prefab::kTextOnDark);
  return fail;
}

// The play screen with its end banner on top: the screen plays the banner with the grade.
MainPlayCanvasParts BuildPlayScreen(Engine::Node* screen, SuccessAnimation*& endBanner) {
  MainPlayCanvasParts play = BuildMainPlayCanvas(screen);
  if (play.canvas == nullptr) return play;
  endBanner = BuildSuccessAnimation(screen);
  const Engine::WeakRef<SuccessAnimation> banner(endBanner);
  play.canvas->showEndAnimation = [banner](int condition) -> Engine::Task<void> {
    if (SuccessAnimation* shown = banner.Get()) {
      return shown->Show(static_cast<Fenra::GameMode::CompleteAnimation::Condition>(condition));
    }
    return Engine::CompletedTask();
  };
  return play;
}

// Gives the part a canvas of its own above the overlay and lists it with each step.
void RaiseForSteps(Engine::Node* part, const char* name, std::initializer_list<std::string_view> steps,
                   TutorialManager& tutorial) {
  if (part == nullptr) {
    return Guard::Fail("BindMainTutorial",
                       std::string("the play screen has no ") + name + "; its tutorial steps raise nothing");
  }
  auto* canvas = part->AddComponent<Engine::UI::Canvas>();
  canvas->SetSortingOrder(kTutorialRaisedSortingOrder);
  part->AddComponent<Engine::UI::GraphicRaycaster>();
  // Under the name the step table gives it.
  TutorialPart::Mark(part, name);
  for (const std::string_view id : steps) {
    TutorialStep* step = tutorial.FindStep(std::string(id));
    if (step == nullptr) {
      step = &tutorial.tutorialSteps.emplace_back();
      step->id = std::string(id);
    }
    step->canvas.push_back(canvas);
  }
}

}  // namespace

Fenra::GameMode::ModeFrame BuildMainModeFrame(Engine::Node* parent, ScreenBuilder<Fenra::GameMode::PlayCanvas> play,
                                              ScreenBuilder<Fenra::GameMode::SuccessCanvas> success) {
  Fenra::GameMode::ModeDefinition definition;
  definition.nodeName = "MainGameMode";
  definition.gameMode = ::Enums::GameMode::GameMode::Main;
  definition.controller = Fenra::GameMode::ControllerOf<GameMode>();
  definition.initial = AddInitialScreen;
  definition.play = std::move(play);
  definition.success = std::move(success);
  definition.fail = AddFailScreen;
  return Fenra::GameMode::BuildModeFrame(parent, definition);
}

MainModeParts BuildMainMode(Engine::Node* modesNode) {
  MainModeParts parts;
  const ScreenBuilder<Fenra::GameMode::PlayCanvas> play = [&parts](Engine::Node* screen) {
    parts.play = BuildPlayScreen(screen, parts.endBanner);
    return static_cast<Fenra::GameMode::PlayCanvas*>(parts.play.canvas);
  };
  const ScreenBuilder<Fenra::GameMode::SuccessCanvas> success = [](Engine::Node* screen) {
    return static_cast<Fenra::GameMode::SuccessCanvas*>(BuildMainSuccessCanvas(screen));
  };
  parts.frame = BuildMainModeFrame(modesNode, play, success);
  if (parts.frame.controller == nullptr) return MainModeParts{};
  return parts;
}

void BindMainTutorial(const MainPlayCanvasParts& play, TutorialManager* tutorial) {
  if (tutorial == nullptr) {
    return Guard::Fail("BindMainTutorial", "there is no tutorial; nothing is raised for its steps");
  }
  RaiseForSteps(play.answerSamples, "AnswerSamples", {StepIds::LevelStep2, StepIds::LevelStep4, StepIds::LevelStep7},
                *tutorial);
  RaiseForSteps(play.wordButtons, "WordButtons", {StepIds::LevelStep3, StepIds::LevelStep6, StepIds::LevelStep8},
                *tutorial);
  RaiseForSteps(play.hintsGroup, "HintsGroup",
                {StepIds::HintRemoveStep1, StepIds::HintDoubleStep1, StepIds::HintExtraStep1,
                 StepIds::HintFiftyFiftyStep1},
                *tutorial);
}

LevelDataGroup* AddMainLevelDataGroup(Engine::Node* databaseNode) {
  if (databaseNode == nullptr) {
    Engine::Log::Operation(Engine::LogLevel::Error, "AddMainLevelDataGroup", "the data store's node is missing");
    return nullptr;
  }
  return databaseNode->AddChild("MainLevelDataGroup")->AddComponent<LevelDataGroup>();
}

}  // namespace Fenra::GameMode::Main
