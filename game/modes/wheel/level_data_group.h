#pragma once

#include "game/modes/growing_level_data_group.h"

#include <string>

namespace Fenra::GameMode::ZazirAvEzi {

// The progress list of one wheel category (mode ZazirAvEzi, group = the category's name), made by
// the game five records at a time (GrowingLevelDataGroup): a category's questions are played in
// index order, each once, and the content of record n is question n of the category.
class LevelDataGroup : public Fenra::GameMode::GrowingLevelDataGroup {
 public:
  explicit LevelDataGroup(std::string category);
};

}  // namespace Fenra::GameMode::ZazirAvEzi
