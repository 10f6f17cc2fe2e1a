/*
 * Steers the Main mode from level selection to play, or back to the main menu when the level can't
 * be played. Selection is checked twice: for a record first, then for readable content after the
 * base has run.
 */
#include "game/modes/main/game_mode.h"

#include "engine/awaiters.h"
#include "engine/log.h"
#include "game/modes/main/level_resource.h"
#include "game/modes/play_canvas.h"

#include <utility>

namespace Fenra::GameMode::Main {

void GameMode::OnSelectLevel(const std::string& groupID, std::shared_ptr<LevelData> levelData) {
  if (levelData == nullptr) {
    Engine::Log::Operation(Engine::LogLevel::Error, "Main.GameMode.OnSelectLevel",
                           "there is no Main level to play; back to the main menu");
    StartTask(ReturnToMainMenu());
    return;
  }
  // Read before the move below, which leaves levelData empty; the error message still needs the
  // index.
  const int levelIndex = levelData->levelIndex;
  Fenra::GameMode::GameMode::OnSelectLevel(groupID, std::move(levelData));
  const PlayCanvas* canvas = playCanvas.Get();
  // This check has to follow the base call, which hands the level's content to the play canvas.
  if (canvas == nullptr || LevelResource::Of(canvas->levelResource) == nullptr) {
    Engine::Log::Operation(Engine::LogLevel::Error, "Main.GameMode.OnSelectLevel",
                           fmt::format("Main level {} has no playable content; back to the main menu", levelIndex));
    StartTask(ReturnToMainMenu());
    return;
  }
  StartTask(SetState(::GameModeState::Play));
}

void GameMode::NextLevel() { StartTask(SetState(::GameModeState::Initial)); }

void GameMode::Back() { MainMenu(); }

Engine::Task<void> GameMode::ReturnToMainMenu() {
  co_await Engine::NextFrame();
  MainMenu();
}

}  // namespace Fenra::GameMode::Main
