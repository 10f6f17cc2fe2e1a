/*
 * Assembles the Main mode by handing screen builders and a controller to the generic mode frame,
 * and adds the mode's progress list to the data store. BuildMainMode wraps the play and success
 * builders in lambdas and passes them to BuildMainModeFrame, which adds the entry and fail screens
 * itself. The play builder also fills the returned parts, marks the tutorial nodes and connects
 * the end banner to the play canvas through a callback.
 */
#include "game/modes/main/main_mode_prefab.h"

#include "engine/log.h"
#include "engine/node.h"
#include "engine/task.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/modes/complete_animation.h"
#include "game/modes/demo_fail_canvas_prefab.h"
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
#include "game/tutorial/tutorial_part.h"
#include "game/ui/prefab/graphics.h"
#include "game/ui/prefab/layout.h"
#include "game/ui/prefab/palette.h"
#include "game/util/guard.h"

#include <string>
#include <string_view>
#include <utility>

namespace Fenra::GameMode::Main {
namespace {

Fenra::GameMode::InitialCanvas* AddInitialScreen(Engine::Node* screen) { return screen->AddComponent<InitialCanvas>(); }

Fenra::GameMode::FailCanvas* AddFailScreen(Engine::Node* screen) {
  auto* fail = screen->AddComponent<FailCanvas>();
  Fenra::GameMode::LayOutDemoFailCanvas(screen, fail);
  return fail;
}

// Offers the cards, the word buttons and the booster bar to the tutorial steps that speak of them,
// under the names the step table raises.
void MarkTutorialParts(const MainPlayCanvasParts& play) {
  // Pairs each node with its tutorial name, so that a new part needs only one more row here.
  const std::pair<Engine::Node*, std::string_view> parts[] = {
      {play.answerSamples, TutorialPartIds::AnswerSamples},
      {play.wordButtons, TutorialPartIds::WordButtons},
      {play.hintsGroup, TutorialPartIds::HintsGroup},
  };
  for (const auto& [node, name] : parts) {
    // A missing node is logged and skipped, so the remaining parts are still marked.
    if (node == nullptr) {
      Guard::Fail("BuildMainMode", "the play screen has no " + std::string(name) + "; its tutorial steps raise nothing");
      continue;
    }
    TutorialPart::Mark(node, name);
  }
}

// The play screen with its end banner on top: the screen plays the banner with the grade.
MainPlayCanvasParts BuildPlayScreen(Engine::Node* screen, SuccessAnimation*& endBanner) {
  MainPlayCanvasParts play = BuildMainPlayCanvas(screen);
  // Without a canvas nothing can play the banner, so none is built and endBanner keeps the value
  // the caller gave it.
  if (play.canvas == nullptr) return play;
  MarkTutorialParts(play);
  endBanner = BuildSuccessAnimation(screen);
  // The callback is stored in the canvas and may be called after the banner is gone, so it holds a
  // weak reference and looks the banner up at each call.
  const Engine::WeakRef<SuccessAnimation> banner(endBanner);
  play.canvas->showEndAnimation = [banner](int condition) -> Engine::Task<void> {
    if (SuccessAnimation* shown = banner.Get()) {
      // The canvas passes the grade as a plain int; the cast relies on its values matching those
      // of Condition.
      return shown->Show(static_cast<Fenra::GameMode::CompleteAnimation::Condition>(condition));
    }
    // The caller awaits the returned task, so a finished one lets the level end go on without a
    // banner.
    return Engine::CompletedTask();
  };
  return play;
}

}  // namespace

Fenra::GameMode::ModeFrame BuildMainModeFrame(Engine::Node* parent, ScreenBuilder<Fenra::GameMode::PlayCanvas> play,
                                              ScreenBuilder<Fenra::GameMode::SuccessCanvas> success) {
  Fenra::GameMode::ModeDefinition definition;
  definition.nodeName = "MainGameMode";
  definition.gameMode = ::Enums::GameMode::GameMode::Main;
  definition.controller = Fenra::GameMode::ControllerOf<GameMode>();
  definition.initial = AddInitialScreen;
  // The builders were taken by value, so they can be moved into the definition.
  definition.play = std::move(play);
  definition.success = std::move(success);
  definition.fail = AddFailScreen;
  return Fenra::GameMode::BuildModeFrame(parent, definition);
}

MainModeParts BuildMainMode(Engine::Node* modesNode) {
  MainModeParts parts;
  // The lambda writes into the local parts by reference, so it must run before this function
  // returns; a frame that kept it for later use would write to a dead object.
  const ScreenBuilder<Fenra::GameMode::PlayCanvas> play = [&parts](Engine::Node* screen) {
    parts.play = BuildPlayScreen(screen, parts.endBanner);
    return static_cast<Fenra::GameMode::PlayCanvas*>(parts.play.canvas);
  };
  const ScreenBuilder<Fenra::GameMode::SuccessCanvas> success = [](Engine::Node* screen) {
    return static_cast<Fenra::GameMode::SuccessCanvas*>(BuildMainSuccessCanvas(screen));
  };
  parts.frame = BuildMainModeFrame(modesNode, play, success);
  // The play builder may already have filled parts.play and parts.endBanner by now. Returning
  // fresh parts keeps the caller from seeing pointers of a mode that has no controller.
  if (parts.frame.controller == nullptr) return MainModeParts{};
  return parts;
}

LevelDataGroup* AddMainLevelDataGroup(Engine::Node* databaseNode) {
  if (databaseNode == nullptr) {
    Engine::Log::Operation(Engine::LogLevel::Error, "AddMainLevelDataGroup", "the data store's node is missing");
    return nullptr;
  }
  // The list gets a child node of its own, so the data store's node carries no extra component.
  return databaseNode->AddChild("MainLevelDataGroup")->AddComponent<LevelDataGroup>();
}

}  // namespace Fenra::GameMode::Main
