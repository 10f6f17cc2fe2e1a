/*
 * Loads a group's progress list on first use and answers queries over it by level, date or status.
 * Searching by status and position is left to the list helpers, and copying to the clone and
 * override rules; the class decides when to load and whether a caller gets the record or a copy.
 * An accepted Override changes a record in place, and Save writes the whole list.
 */
#include "game/data/level_data_group.h"

#include "engine/log.h"
#include "game/core/prefs_helper.h"
#include "game/data/level_list_extensions.h"
#include "game/data/time_extensions.h"

#include <algorithm>

namespace Fenra::GameMode {
namespace {

namespace ListQueries = ::Extensions::Database::ExtensionMethods;
namespace CopyRules = ::Fenra::Extensions::Database::ExtensionMethods;

}  // namespace

void LevelDataGroup::EnsureInitialized() {
  if (levelDatas.empty()) Initialize();
}

std::shared_ptr<LevelDataGroup::LevelData> LevelDataGroup::GetLevelData(const std::string& levelID) {
  EnsureInitialized();
  const auto it = std::find_if(levelDatas.begin(), levelDatas.end(),
                               [&levelID](const auto& d) { return d && d->levelID == levelID; });
  return it == levelDatas.end() ? nullptr : *it;
}

std::shared_ptr<LevelDataGroup::LevelData> LevelDataGroup::GetLevelData(int levelIndex) {
  EnsureInitialized();
  const auto it = std::find_if(levelDatas.begin(), levelDatas.end(),
                               [levelIndex](const auto& d) { return d && d->levelIndex == levelIndex; });
  return it == levelDatas.end() ? nullptr : *it;
}

LevelDataGroup::LevelDataList LevelDataGroup::GetLevelDatas() {
  EnsureInitialized();
  return levelDatas;
}

std::optional<LevelDataGroup::LevelDataList> LevelDataGroup::GetLevelDatas(const Fenra::Classes::TimeData& timeData) {
  EnsureInitialized();
  LevelDataList matches;
  for (const auto& record : levelDatas) {
    if (!record) continue;
    const auto recordTime = CopyRules::ToTimeData(record->levelID.value_or(""));
    // A request of year 2024, month 5, day 0 takes in the records for 1 May and 31 May 2024, but
    // not 1 June.
    if (!CopyRules::IsCover(timeData, recordTime)) continue;
    auto copy = std::make_shared<LevelData>();
    CopyRules::Clone(*copy, record.get());
    matches.push_back(std::move(copy));
  }
  // A returned list therefore holds at least one copy; no match shows only as nullopt.
  if (matches.empty()) {
    Engine::Log::Error("Level Data Not Found{} {} {}", timeData.year, timeData.month, timeData.day);
    return std::nullopt;
  }
  return matches;
}

std::shared_ptr<LevelDataGroup::LevelData> LevelDataGroup::PositionedCopy(const std::shared_ptr<LevelData>& record) const {
  if (!record) return nullptr;
  auto copy = std::make_shared<LevelData>();
  CopyRules::Clone(*copy, record.get());
  // Set after Clone, which would overwrite it with the stored levelIndex. The lookup takes the
  // original record, because it compares that stored value.
  copy->levelIndex = ListQueries::GetLevelDataIndex(levelDatas, *record);
  return copy;
}

std::shared_ptr<LevelDataGroup::LevelData> LevelDataGroup::GetFirstLevelData(::Status status) {
  EnsureInitialized();
  return PositionedCopy(ListQueries::GetFirstLevelData(levelDatas, status));
}

std::shared_ptr<LevelDataGroup::LevelData> LevelDataGroup::GetLastLevelData(::Status status) {
  EnsureInitialized();
  return PositionedCopy(ListQueries::GetLastLevelData(levelDatas, status));
}

void LevelDataGroup::Save() {
  // The list is written as it stands, without EnsureInitialized, so it must be loaded first: an
  // empty levelDatas is stored as an empty list.
  const std::string json = Fenra::Classes::ToJsonText(levelDatas);
  Fenra::PrefsHelper::SetGameModeLevelDatas(gameMode, groupID, json, "");
  Engine::Log::Debug("{}", json);
}

bool LevelDataGroup::Override(const LevelData& levelData, bool save) {
  EnsureInitialized();
  // This compares the stored levelIndex, whereas a copy from GetFirstLevelData or GetLastLevelData
  // carries its list position there; the two must agree for the copy's record to be found.
  const int position = ListQueries::GetLevelDataIndex(levelDatas, levelData);
  if (position < 0) {
    Engine::Log::Error("Override: no level data {} with index {} in game mode {} group {}",
                       levelData.levelID.value_or("(none)"), levelData.levelIndex,
                       ::Enums::GameMode::ToString(gameMode), groupID);
    return false;
  }
  // The entry is not null, because the lookup skips null entries. A refusal returns before Save.
  if (!CopyRules::Override(*levelDatas[static_cast<std::size_t>(position)], levelData)) return false;
  if (save) Save();
  return true;
}

}  // namespace Fenra::GameMode
