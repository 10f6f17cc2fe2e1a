#pragma once

#include "game/modes/game_mode.h"

#include <memory>
#include <string>

namespace Fenra::GameMode {

// A mode whose level events move it on by themselves: a selected level shows the play screen, a
// finished one the result screen and a failed one the fail screen. Each step runs the frame's own
// step first (the play screen's record and content, the result screen and the data store).
class LevelFlowMode : public GameMode {
 public:
  // The base, then Play. Without a record the base logs it and the mode stays where it is.
  void OnSelectLevel(const std::string& groupID, std::shared_ptr<LevelData> levelData) override;
  // The base, then Success.
  void OnLevelSuccess(const LevelData& levelData) override;
  // The base, then Failed.
  void OnLevelFailed(const LevelData& levelData) override;
};

}  // namespace Fenra::GameMode
