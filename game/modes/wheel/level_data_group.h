#pragma once

#include "game/data/level_data_group.h"

#include <string>

namespace Fenra::GameMode::ZazirAvEzi {

// The progress list of one wheel category (mode ZazirAvEzi, group = the category's name). The
// record at position p has levelID = p in decimal, levelIndex = p, levelMode "", status Closed and
// empty stats and rewards; records are appended five at a time, when the list is empty or has no
// Closed record left, so a category's questions are played in index order, each once.
class LevelDataGroup : public Fenra::GameMode::LevelDataGroup {
 public:
  explicit LevelDataGroup(std::string category);

  // Reads the saved list ("-" = none); five fresh records when it is then empty. A saved text that
  // is not a JSON list of records is kept under a backup key and logged, and the list starts
  // afresh. Nothing is saved here.
  void Initialize() override;
  // Appends count fresh records, each at the list's length at that moment. Nothing is saved.
  void AddNewLevelData(int count);
  // A copy of the first Closed record carrying its position as levelIndex; five records are
  // appended first when none is Closed.
  std::shared_ptr<LevelData> NextLevel() override;

  int LevelCount();
  int GetLevelCount(::Status status);
  // Nothing.
  void UpdateCategoryAndLevelMode() {}
};

}  // namespace Fenra::GameMode::ZazirAvEzi
