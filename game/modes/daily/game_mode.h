#pragma once

#include "engine/task.h"
#include "game/modes/game_mode.h"

#include <memory>
#include <string>

namespace Fenra::GameMode::DailyChallenge {

// The DailyChallenge controller. The entry screen shows nothing of its own and its back button
// requests the main menu; a selected day shows the play screen, a success the result screen and a
// failure the fail screen. Next and restart do nothing, back returns to the entry screen and submit
// requests the main menu (the base behaviour).
class GameMode : public Fenra::GameMode::GameMode {
 public:
  GameMode();

  // The base (group and record to the play screen), then Play. Without a record the base logs it
  // and the mode stays where it is.
  void OnSelectLevel(const std::string& groupID, std::shared_ptr<LevelData> levelData) override;
  // The base (result screen and data store), then Success.
  void OnLevelSuccess(const LevelData& levelData) override;
  // The base (data store), then Failed.
  void OnLevelFailed(const LevelData& levelData) override;

  // The base state operations, waited for.
  Engine::Task<void> InitialState() override;
  Engine::Task<void> PlayState() override;
  Engine::Task<void> SuccessState() override;
  Engine::Task<void> FailedState() override;
};

}  // namespace Fenra::GameMode::DailyChallenge
