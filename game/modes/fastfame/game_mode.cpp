/*
 * Carries the mode's events into state changes. Selecting, winning and losing run the base handler
 * first and then start SetState as a task that is not awaited, so these handlers return whether or
 * not the change has finished.
 */
#include "game/modes/fastfame/game_mode.h"

#include "game/util/guard.h"

#include <utility>

namespace Fenra::GameMode::FastFame {

void GameMode::OnSelectLevel(const std::string& groupID, std::shared_ptr<LevelData> levelData) {
  if (levelData == nullptr) {
    return Guard::Fail("FastFame.GameMode.OnSelectLevel", "there is no FastFame level to play");
  }
  // The base passes on the record before Play is requested, so the screen has its level when it
  // opens.
  Fenra::GameMode::GameMode::OnSelectLevel(groupID, std::move(levelData));
  StartTask(SetState(::GameModeState::Play));
}

void GameMode::OnLevelSuccess(const LevelData& levelData) {
  Fenra::GameMode::GameMode::OnLevelSuccess(levelData);
  StartTask(SetState(::GameModeState::Success));
}

void GameMode::OnLevelFailed(const LevelData& levelData) {
  Fenra::GameMode::GameMode::OnLevelFailed(levelData);
  StartTask(SetState(::GameModeState::Initial));
}

void GameMode::NextLevel() { StartTask(SetState(::GameModeState::Initial)); }

void GameMode::Back() { MainMenu(); }

void GameMode::Submit() { StartTask(SetState(::GameModeState::Initial)); }

Engine::Task<void> GameMode::FailedState() { return InitialState(); }

}  // namespace Fenra::GameMode::FastFame
