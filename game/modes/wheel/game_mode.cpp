#include "game/modes/wheel/game_mode.h"

#include "game/util/guard.h"

#include <utility>

namespace Fenra::GameMode::ZazirAvEzi {

GameMode::GameMode() { gameMode = ::Enums::GameMode::GameMode::ZazirAvEzi; }

void GameMode::OnSelectLevel(const std::string& groupID, std::shared_ptr<LevelData> levelData) {
  if (levelData == nullptr) {
    Guard::Fail("ZazirAvEzi.GameMode.OnSelectLevel", "there is no " + groupID + " question to play; the wheel stays");
    return;
  }
  Fenra::GameMode::GameMode::OnSelectLevel(groupID, std::move(levelData));
  StartTask(SetState(::GameModeState::Play));
}

void GameMode::OnLevelSuccess(const LevelData& levelData) {
  Fenra::GameMode::GameMode::OnLevelSuccess(levelData);
  StartTask(SetState(::GameModeState::Success));
}

void GameMode::OnLevelFailed(const LevelData& levelData) {
  Fenra::GameMode::GameMode::OnLevelFailed(levelData);
  StartTask(SetState(::GameModeState::Failed));
}

void GameMode::NextLevel() { ReturnToWheel("ZazirAvEzi.GameMode.NextLevel"); }

void GameMode::Back() { MainMenu(); }

void GameMode::Submit() { ReturnToWheel("ZazirAvEzi.GameMode.Submit"); }

void GameMode::ReturnToWheel(const char* operation) {
  if (state != ::GameModeState::Success) {
    Guard::Warn(operation, "the result screen is not shown; ignored");
    return;
  }
  StartTask(SetState(::GameModeState::Initial));
}

}  // namespace Fenra::GameMode::ZazirAvEzi
