/*
 * Ties a progress list to this mode and to the one category it is built for.
 */
#include "game/modes/wheel/level_data_group.h"

#include <utility>

namespace Fenra::GameMode::ZazirAvEzi {

LevelDataGroup::LevelDataGroup(std::string category) {
  gameMode = ::Enums::GameMode::GameMode::ZazirAvEzi;
  groupID = std::move(category);
}

}  // namespace Fenra::GameMode::ZazirAvEzi
