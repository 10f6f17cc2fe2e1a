#include "game/modes/daily/game_mode.h"

#include <utility>

namespace Fenra::GameMode::DailyChallenge {

GameMode::GameMode() { gameMode = ::Enums::GameMode::GameMode::DailyChallenge; }

void GameMode::OnSelectLevel(const std::string& groupID, std::shared_ptr<LevelData> levelData) {
  const bool selected = levelData != nullptr;
  Fenra::GameMode::GameMode::OnSelectLevel(groupID, std::move(levelData));
  if (selected) StartTask(SetState(::GameModeState::Play));
}

void GameMode::OnLevelSuccess(const LevelData& levelData) {
  Fenra::GameMode::GameMode::OnLevelSuccess(levelData);
  StartTask(SetState(::GameModeState::Success));
}

void GameMode::OnLevelFailed(const LevelData& levelData) {
  Fenra::GameMode::GameMode::OnLevelFailed(levelData);
  StartTask(SetState(::GameModeState::Failed));
}

Engine::Task<void> GameMode::InitialState() {
  Engine::Task<void> shown = Fenra::GameMode::GameMode::InitialState();
  co_await shown;
}

Engine::Task<void> GameMode::PlayState() {
  Engine::Task<void> shown = Fenra::GameMode::GameMode::PlayState();
  co_await shown;
}

Engine::Task<void> GameMode::SuccessState() {
  Engine::Task<void> shown = Fenra::GameMode::GameMode::SuccessState();
  co_await shown;
}

Engine::Task<void> GameMode::FailedState() {
  Engine::Task<void> shown = Fenra::GameMode::GameMode::FailedState();
  co_await shown;
}

}  // namespace Fenra::GameMode::DailyChallenge
