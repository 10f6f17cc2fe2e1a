#pragma once

#include "game/data/level_data_group.h"

#include <memory>

namespace GameTests {

// The Main list as far as the ad gates and the level events need it: the next level has a chosen
// index.
class FixedNextLevel final : public Fenra::GameMode::LevelDataGroup {
 public:
  explicit FixedNextLevel(int index = 0) : nextIndex(index) {}
  std::shared_ptr<Fenra::Classes::LevelData> NextLevel() override {
    auto level = std::make_shared<Fenra::Classes::LevelData>();
    level->levelIndex = nextIndex;
    return level;
  }
  int nextIndex;
};

}  // namespace GameTests
