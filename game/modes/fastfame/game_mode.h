#pragma once

#include "engine/task.h"
#include "game/modes/game_mode.h"

namespace Fenra::GameMode::FastFame {

// The FastFame controller: Hidden -> Initial (the entry screen with the streak bar) -> Play (one
// run) -> Success (the result screen, also for a lost run) -> Initial. A confirmed quit fails the
// run and goes from Play to Initial. Back from the entry screen or the run requests the main menu.
// The mode never requests Failed; a Failed state shows the entry screen.
class GameMode : public Fenra::GameMode::GameMode {
 public:
  // The base (group and record to the play screen), then Play. Without a record it is logged and
  // the entry screen stays.
  void OnSelectLevel(const std::string& groupID, std::shared_ptr<LevelData> levelData) override;
  // The base (result screen and data store), then Success.
  void OnLevelSuccess(const LevelData& levelData) override;
  // The base (data store), then Initial.
  void OnLevelFailed(const LevelData& levelData) override;
  // Initial.
  void NextLevel() override;
  // The main menu.
  void Back() override;
  // Nothing.
  void Restart() override {}
  // Initial.
  void Submit() override;
  // The entry screen (the base InitialState).
  Engine::Task<void> FailedState() override;
};

}  // namespace Fenra::GameMode::FastFame
