#pragma once

#include "engine/task.h"
#include "game/modes/level_flow_mode.h"

namespace Fenra::GameMode::Main {

// The Main mode's controller: Hidden -> Initial -> Play at once (the entry step shows nothing and
// serves the next level) -> Success -> Hidden when the main menu is requested; the level-end
// screen's next goes Success -> Initial -> Play. Back from the play screen requests the main menu,
// leaving the level's record Closed so the same level is served next time.
//
// A level that cannot be played (no record, or no readable content for it) is logged and the
// player is sent back to the main menu; the request is made a frame later, so that it is never
// committed from inside the commit that entered the mode.
class GameMode : public Fenra::GameMode::LevelFlowMode {
 public:
  // The base (group, record and content to the play screen), then Play; or back to the main menu
  // when the level cannot be played (see the class comment).
  void OnSelectLevel(const std::string& groupID, std::shared_ptr<LevelData> levelData) override;
  // Initial: the next level starts at once.
  void NextLevel() override;
  // The main menu.
  void Back() override;
  // Nothing.
  void Restart() override {}

 private:
  Engine::Task<void> ReturnToMainMenu();
};

}  // namespace Fenra::GameMode::Main
