#pragma once

#include "game/data/level_data_group.h"

namespace Fenra::GameMode::Main {

// The Main progress list (mode Main, group ""). Its records are made by the game, never read from
// content: the record at position p has levelID = p in decimal, levelIndex = p, levelMode "",
// status Closed and empty stats and rewards. Records are only ever appended, five at a time, when
// the list is empty or has no Closed record left, so ids and indices stay equal to the position.
// Appended records reach the saved preferences with the next stored level result.
class LevelDataGroup : public Fenra::GameMode::LevelDataGroup {
 public:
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

  // Developer operation (the level typed in the developer panel minus 1). When the list holds no
  // record at index (count <= index), index - count + 10 records are appended; then every record,
  // in order, loses its stats and becomes Completed before index, Open at index and Closed after
  // it, each written back through Override with a save. Finally PrefsHelper's
  // onSelectedLanguageChanged is raised so the screens refresh. A negative index is logged and
  // changes nothing.
  void ForceSetLevel(int index);

 private:
  static std::shared_ptr<LevelData> NewRecord(int position);
};

}  // namespace Fenra::GameMode::Main
