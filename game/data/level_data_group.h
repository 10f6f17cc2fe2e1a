#pragma once

#include "engine/component.h"
#include "game/data/classes.h"
#include "game/data/enums.h"

#include <memory>
#include <optional>
#include <string>

namespace Fenra::GameMode {

// The player's progress list of one (game mode, group): a component placed under the data
// store's node, which finds it by mode and group and forwards level queries to it. Each mode
// derives its own group and decides how the list is first built and merged with the saved one
// (Initialize) and which level comes next (NextLevel).
//
// Lazy loading: every query except NextLevel first calls Initialize() when the list holds no
// record, so a group whose Initialize leaves the list empty initializes again on each query.
// The records are shared: GetLevelData, GetLevelDatas() and the list itself hand out the group's
// own records; the dated GetLevelDatas, GetFirstLevelData and GetLastLevelData hand out copies.
//
// Saved form: the compact JSON array of the records, under the preference key of the mode and
// group (PrefsHelper::SetGameModeLevelDatas with an empty language tag), written only by Save.
class LevelDataGroup : public Engine::Component {
 public:
  using LevelData = Fenra::Classes::LevelData;
  using LevelDataList = Fenra::Classes::LevelDataList;

  ::Enums::GameMode::GameMode gameMode = ::Enums::GameMode::GameMode::Main;
  // Empty for Main, FastFame and DailyChallenge; a category name for ZazirAvEzi groups.
  std::string groupID;
  // The records, in the order the mode's Initialize built them.
  LevelDataList levelDatas;

  // Fills levelDatas; nothing in the base.
  virtual void Initialize() {}
  // The first record whose levelID equals the text, or null.
  virtual std::shared_ptr<LevelData> GetLevelData(const std::string& levelID);
  // The first record whose levelIndex equals, or null.
  virtual std::shared_ptr<LevelData> GetLevelData(int levelIndex);
  // A new list holding the group's own records, in list order.
  virtual LevelDataList GetLevelDatas();
  // Copies of the records whose levelID, read as a date text, is covered by timeData (year, month
  // and day; 0 matches any). None, with the error "Level Data Not Found<year> <month> <day>",
  // when no record matches.
  virtual std::optional<LevelDataList> GetLevelDatas(const Fenra::Classes::TimeData& timeData);
  // The level to play next; null in the base.
  virtual std::shared_ptr<LevelData> NextLevel() { return nullptr; }
  // A copy of the first (last) record with the status, its levelIndex set to the record's position
  // in the list; null when no record has the status.
  virtual std::shared_ptr<LevelData> GetFirstLevelData(::Status status);
  virtual std::shared_ptr<LevelData> GetLastLevelData(::Status status);
  // Writes the saved form (no flush) and the JSON text to the debug log.
  virtual void Save();
  // The record with the same levelID and levelIndex takes over the given record's levelID, status,
  // levelMode and (as new lists) its completeStats and rewards; its own levelIndex stays. With
  // save, Save() follows. False, with an error logged and nothing changed or saved, when the list
  // has no such record or the given record lacks one of its lists.
  virtual bool Override(const LevelData& levelData, bool save);

 protected:
  // Runs Initialize() when the list holds no record.
  void EnsureInitialized();
  // The copy handed out by GetFirstLevelData and GetLastLevelData.
  std::shared_ptr<LevelData> PositionedCopy(const std::shared_ptr<LevelData>& record) const;
};

}  // namespace Fenra::GameMode
