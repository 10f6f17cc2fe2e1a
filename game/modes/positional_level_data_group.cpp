/*
 * Keeps a list of level records, loaded from the saved preferences or made fresh with id and index
 * equal to the position. Initialize loads the list, AddNewLevelData extends it at the end, and
 * NextLevel grows it when no Closed record is left. The two counting methods call
 * EnsureInitialized before they read the list.
 */
#include "game/modes/positional_level_data_group.h"

#include "engine/log.h"
#include "game/core/prefs_helper.h"
#include "game/data/level_list_extensions.h"

#include <string>

namespace Fenra::GameMode {
namespace {

namespace ListQueries = ::Extensions::Database::ExtensionMethods;

std::shared_ptr<Fenra::Classes::LevelData> NewRecord(int position) {
  auto record = std::make_shared<Fenra::Classes::LevelData>();
  record->levelID = std::to_string(position);
  record->levelIndex = position;
  record->levelMode = "";
  record->status = ::Status::Closed;
  record->completeStats.emplace();
  record->rewards.emplace();
  return record;
}

}  // namespace

void PositionalLevelDataGroup::Initialize() {
  levelDatas.clear();
  const std::string saved = Fenra::PrefsHelper::GetGameModeLevelDatas(gameMode, groupID, "");
  if (saved != "-") {
    auto parsed = Fenra::Classes::ParseJsonText<LevelDataList>(saved);
    if (parsed.has_value()) {
      levelDatas = std::move(*parsed);
    } else {
      const std::string key = Fenra::PrefsHelper::GameModeLevelDatasKey(gameMode, groupID, "");
      const std::string backup = Fenra::PrefsHelper::KeepUnreadable(key, saved);
      Engine::Log::Error("{} level list under '{}' is unreadable; kept as '{}', starting afresh",
                         ::Enums::GameMode::ToString(gameMode), key, backup);
    }
  }
  // Reached with an empty list when nothing was saved, the text was unreadable or the saved list
  // had no entries; the records made then take positions 0 to 4.
  if (levelDatas.empty()) AddNewLevelData(kGrowth);
}

void PositionalLevelDataGroup::AddNewLevelData(int count) {
  // The size is read again on each pass, so growing a list of 5 by 5 gives positions 5 to 9.
  for (int i = 0; i < count; ++i) levelDatas.push_back(NewRecord(static_cast<int>(levelDatas.size())));
}

std::shared_ptr<PositionalLevelDataGroup::LevelData> PositionalLevelDataGroup::NextLevel() {
  if (ListQueries::GetFirstLevelData(levelDatas, ::Status::Closed) == nullptr) {
    // An empty list is loaded first; a loaded list without a Closed record grows.
    if (levelDatas.empty()) Initialize();
    // Asked again because the list just loaded may hold records but no Closed one. Fresh records
    // are Closed, so the lookup below has one to find.
    if (ListQueries::GetFirstLevelData(levelDatas, ::Status::Closed) == nullptr) AddNewLevelData(kGrowth);
  }
  return GetFirstLevelData(::Status::Closed);
}

int PositionalLevelDataGroup::LevelCount() {
  EnsureInitialized();
  return static_cast<int>(levelDatas.size());
}

int PositionalLevelDataGroup::GetLevelCount(::Status status) {
  EnsureInitialized();
  return ListQueries::LevelCountByStatus(levelDatas, status);
}

}  // namespace Fenra::GameMode
