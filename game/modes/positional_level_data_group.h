#pragma once

#include "game/data/level_data_group.h"

#include <memory>

namespace Fenra::GameMode {

// A progress list whose records are made by the game, never read from content (the Main and
// FastFame lists): the record at position p has levelID = p in decimal, levelIndex = p, levelMode
// "", status Closed and empty stats and rewards. Records are only ever appended, kGrowth at a
// time, when the list is empty or has no Closed record left, so ids and indices stay equal to the
// position. Appended records reach the saved preferences with the next stored level result.
class PositionalLevelDataGroup : public LevelDataGroup {
 public:
  // Records appended at a time.
  static constexpr int kGrowth = 5;

  // Reads the saved list ("-" = none); kGrowth fresh records when it is then empty. A saved text
  // that is not a JSON list of records is kept under a backup key and logged, and the list starts
  // afresh. Nothing is saved here.
  void Initialize() override;
  // Appends count fresh records, each at the list's length at that moment. Nothing is saved.
  void AddNewLevelData(int count);
  // A copy of the first Closed record carrying its position as levelIndex; kGrowth records are
  // appended first when none is Closed.
  std::shared_ptr<LevelData> NextLevel() override;

  int LevelCount();
  int GetLevelCount(::Status status);
  // Nothing.
  void UpdateCategoryAndLevelMode() {}
};

}  // namespace Fenra::GameMode
