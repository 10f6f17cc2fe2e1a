/*
 * Sets the mode and group that identify the FastFame progress list.
 */
#include "game/modes/fastfame/level_data_group.h"

namespace Fenra::GameMode::FastFame {

LevelDataGroup::LevelDataGroup() {
  gameMode = ::Enums::GameMode::GameMode::FastFame;
  groupID = "";
}

}  // namespace Fenra::GameMode::FastFame
