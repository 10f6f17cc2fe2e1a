#pragma once

#include "game/data/classes.h"
#include "game/data/enums.h"

// Queries over progress lists and the merge of new records into a list. Null entries of a list
// never match anything. Call these qualified: the function Status shares its name with the
// enumeration ::Status, which a using-directive for this namespace would hide.
namespace Extensions::Database::ExtensionMethods {

using Fenra::Classes::LevelData;
using Fenra::Classes::LevelDataList;

// The first record with the given status, or null.
std::shared_ptr<LevelData> GetFirstLevelData(const LevelDataList& list, ::Status status);
// The last record with the given status, or null.
std::shared_ptr<LevelData> GetLastLevelData(const LevelDataList& list, ::Status selectableStatus);
// The summary status: Open if any record is Open; else Completed, Closed or Locked when every record
// has that status (so an empty list is Completed); else Closed.
::Status Status(const LevelDataList& list);
int LevelCountByStatus(const LevelDataList& list, ::Status status);
// The position of the first record with levelData's levelID (exact text) and levelIndex; -1 if none.
int GetLevelDataIndex(const LevelDataList& list, const LevelData& levelData);
// For each new record in order, Clone it into the first base record with the same levelID. Unmatched
// new records are dropped; the base list keeps its length and order.
void Mix(LevelDataList& baseDatas, const LevelDataList& newDatas);

}  // namespace Extensions::Database::ExtensionMethods

// The copy rules of progress records. Copies are one level deep: the target gets lists of its own,
// but the Reward and LevelCompleteStat objects in them are the source's.
namespace Fenra::Extensions::Database::ExtensionMethods {

using Fenra::Classes::LevelData;
using Fenra::Classes::LevelDataList;

// Takes over levelID, levelIndex, status, levelMode and (as new lists, empty when the source has
// none) rewards and completeStats. Does nothing when newLevelData is null.
void Clone(LevelData& levelData, const LevelData* newLevelData);
// Appends the records of newLevelDatas (the same objects) to levelDatas.
void Clone(LevelDataList& levelDatas, const LevelDataList& newLevelDatas);
// Takes over levelID, status, levelMode and (as new lists) rewards and completeStats; levelIndex
// stays. Both lists of newData must exist: otherwise nothing changes, an error is logged and the
// result is false.
bool Override(LevelData& currentData, const LevelData& newData);

}  // namespace Fenra::Extensions::Database::ExtensionMethods
