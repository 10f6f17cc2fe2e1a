#pragma once

#include "game/modes/growing_level_data_group.h"

namespace Fenra::GameMode::FastFame {

// The FastFame progress list (mode FastFame, group "", saved under "_FastFame_"): records made by
// the game, one per position, five appended at a time (GrowingLevelDataGroup).
class LevelDataGroup : public Fenra::GameMode::GrowingLevelDataGroup {
 public:
  LevelDataGroup();
};

}  // namespace Fenra::GameMode::FastFame
