/*
 * Searches progress lists and copies one progress record onto another. Mix joins the two halves:
 * it finds a base record by levelID and fills it through Clone. Clone takes over levelIndex and
 * turns a missing list into an empty one, while Override keeps levelIndex and refuses such a
 * source. Both write into the existing object, so holders of a shared pointer to it see the
 * change.
 */
#include "game/data/level_list_extensions.h"

#include "engine/log.h"

#include <algorithm>

namespace Extensions::Database::ExtensionMethods {

std::shared_ptr<LevelData> GetFirstLevelData(const LevelDataList& list, ::Status status) {
  const auto it = std::find_if(list.begin(), list.end(), [status](const auto& d) { return d && d->status == status; });
  return it == list.end() ? nullptr : *it;
}

std::shared_ptr<LevelData> GetLastLevelData(const LevelDataList& list, ::Status selectableStatus) {
  const auto it = std::find_if(list.rbegin(), list.rend(),
                               [selectableStatus](const auto& d) { return d && d->status == selectableStatus; });
  return it == list.rend() ? nullptr : *it;
}

::Status Status(const LevelDataList& list) {
  // A null entry fails this test, so one Completed record beside a null entry passes none of the
  // three checks below and ends as Closed.
  auto all = [&list](::Status status) {
    return std::all_of(list.begin(), list.end(), [status](const auto& d) { return d && d->status == status; });
  };
  if (LevelCountByStatus(list, ::Status::Open) > 0) return ::Status::Open;
  // all_of holds for an empty list, so whichever of these checks comes first decides its result.
  if (all(::Status::Completed)) return ::Status::Completed;
  if (all(::Status::Closed)) return ::Status::Closed;
  if (all(::Status::Locked)) return ::Status::Locked;
  // Mixed lists without an Open record end here, such as one Completed and one Locked.
  return ::Status::Closed;
}

int LevelCountByStatus(const LevelDataList& list, ::Status status) {
  return static_cast<int>(std::count_if(list.begin(), list.end(), [status](const auto& d) { return d && d->status == status; }));
}

int GetLevelDataIndex(const LevelDataList& list, const LevelData& levelData) {
  for (std::size_t i = 0; i < list.size(); ++i) {
    const auto& d = list[i];
    // Two absent levelIDs compare equal, so records without one are told apart by levelIndex
    // alone.
    if (d && d->levelID == levelData.levelID && d->levelIndex == levelData.levelIndex) return static_cast<int>(i);
  }
  return -1;
}

void Mix(LevelDataList& baseDatas, const LevelDataList& newDatas) {
  for (const auto& newData : newDatas) {
    if (!newData) continue;
    const auto match = std::find_if(baseDatas.begin(), baseDatas.end(),
                                    [&newData](const auto& d) { return d && d->levelID == newData->levelID; });
    // When two new records share a levelID, both go into the same base record and the later one
    // stays.
    if (match != baseDatas.end()) Fenra::Extensions::Database::ExtensionMethods::Clone(**match, newData.get());
  }
}

}  // namespace Extensions::Database::ExtensionMethods

namespace Fenra::Extensions::Database::ExtensionMethods {
namespace {

template <class List>
List CopyOf(const List& list) {
  // in_place makes a list that exists but is empty, so a cloned record has both lists and meets
  // Override's condition for a source.
  return list ? List(*list) : List(std::in_place);
}

}  // namespace

void Clone(LevelData& levelData, const LevelData* newLevelData) {
  if (newLevelData == nullptr) return;
  // Read everything first: the source may be the target itself.
  auto rewards = CopyOf(newLevelData->rewards);
  auto completeStats = CopyOf(newLevelData->completeStats);
  levelData.levelID = newLevelData->levelID;
  levelData.rewards = std::move(rewards);
  levelData.levelIndex = newLevelData->levelIndex;
  levelData.status = newLevelData->status;
  levelData.levelMode = newLevelData->levelMode;
  levelData.completeStats = std::move(completeStats);
}

void Clone(LevelDataList& levelDatas, const LevelDataList& newLevelDatas) {
  // insert must not be given iterators into the vector it grows. Appending [a, b] to itself gives
  // [a, b, a, b], with the same two objects listed twice.
  const LevelDataList appended = newLevelDatas;  // the source may be the target itself
  levelDatas.insert(levelDatas.end(), appended.begin(), appended.end());
}

bool Override(LevelData& currentData, const LevelData& newData) {
  if (!newData.rewards || !newData.completeStats) {
    Engine::Log::Error("Override: the new level data {} has no {} list", newData.levelID.value_or("(none)"),
                       !newData.rewards ? "rewards" : "completeStats");
    return false;
  }
  auto rewards = *newData.rewards;
  auto completeStats = *newData.completeStats;
  currentData.levelID = newData.levelID;
  currentData.rewards = std::move(rewards);
  currentData.status = newData.status;
  currentData.levelMode = newData.levelMode;
  currentData.completeStats = std::move(completeStats);
  return true;
}

}  // namespace Fenra::Extensions::Database::ExtensionMethods
