#pragma once

#include "game/modes/level_flow_mode.h"

namespace Fenra::GameMode::DailyChallenge {

// The DailyChallenge controller. The entry screen shows nothing of its own and its back button
// requests the main menu; a selected day shows the play screen, a success the result screen and a
// failure the fail screen. Next and restart do nothing, back returns to the entry screen and submit
// requests the main menu (the base behaviour).
class GameMode : public Fenra::GameMode::LevelFlowMode {
 public:
  GameMode();
};

}  // namespace Fenra::GameMode::DailyChallenge
