#pragma once

#include "game/data/level_data_group.h"

#include <memory>

namespace Fenra::GameMode::FastFame {

// The FastFame progress list (mode FastFame, group "", saved under "_FastFame_"). Its records are
// made by the game, never read from content: the record at position p has levelID = p in
// decimal, levelIndex = p, levelMode "", status Closed and empty stats and rewards. Records are
// only ever appended, five at a time, when the list is empty or has no Closed record left.
// Appended records reach the saved preferences with the next stored result.
class LevelDataGroup : public Fenra::GameMode::LevelDataGroup {
 public:
  // Records appended at a time.
  static constexpr int kGrowth = 5;

  LevelDataGroup();

  // Reads the saved list ("-" = none); five fresh records when it is then empty. A saved text
  // that is not a JSON list of records is kept under a backup key and logged, and the list starts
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

}  // namespace Fenra::GameMode::FastFame
