/*
 * Follows the base handling of each level event with the matching state change, which is started
 * but not waited for.
 */
#include "game/modes/level_flow_mode.h"

#include <utility>

namespace Fenra::GameMode {

void LevelFlowMode::OnSelectLevel(const std::string& groupID, std::shared_ptr<LevelData> levelData) {
  // Noted before the call because the move leaves levelData null afterwards.
  const bool selected = levelData != nullptr;
  GameMode::OnSelectLevel(groupID, std::move(levelData));
  if (selected) StartTask(SetState(::GameModeState::Play));
}

void LevelFlowMode::OnLevelSuccess(const LevelData& levelData) {
  GameMode::OnLevelSuccess(levelData);
  StartTask(SetState(::GameModeState::Success));
}

void LevelFlowMode::OnLevelFailed(const LevelData& levelData) {
  GameMode::OnLevelFailed(levelData);
  StartTask(SetState(::GameModeState::Failed));
}

}  // namespace Fenra::GameMode
