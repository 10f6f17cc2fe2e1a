#pragma once

#include "game/data/level_data_group.h"

#include <memory>
#include <string>

namespace Fenra::GameMode {

// A progress list whose records the game makes rather than reads from content (the Main and
// FastFame lists and the wheel's category lists): the record at position p has levelID = p in decimal, levelIndex = p,
// levelMode "", status Closed and empty stats and rewards. Records are only ever appended, five at
// a time, when the list is empty or has no Closed record left, so ids and indices stay equal to the
// position. Appended records reach the saved preferences with the next stored level result.
class GrowingLevelDataGroup : public LevelDataGroup {
 public:
  // Records are appended this many at a time.
  static constexpr int kGrowth = 5;

  // Reads the saved list ("-" = none); five fresh records when it is then empty. A saved text
  // that is not a JSON list of records is kept under a backup key and logged, and the list starts
  // afresh. Nothing is saved here.
  void Initialize() override;
  // Appends count fresh records, each at the list's length at that moment. Nothing is saved.
  void AddNewLevelData(int count);
  // A copy of the first Closed record carrying its position as levelIndex; five records are
  // appended first when none is Closed. A list not loaded yet is loaded first.
  std::shared_ptr<LevelData> NextLevel() override;

  int LevelCount();
  int GetLevelCount(::Status status);
  // Nothing.
  void UpdateCategoryAndLevelMode() {}

 private:
  static std::shared_ptr<LevelData> NewRecord(int position);
};

}  // namespace Fenra::GameMode
