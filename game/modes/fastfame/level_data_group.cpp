#include "game/modes/fastfame/level_data_group.h"

#include "engine/log.h"
#include "game/core/prefs_helper.h"
#include "game/data/level_list_extensions.h"

#include <string>

namespace Fenra::GameMode::FastFame {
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

LevelDataGroup::LevelDataGroup() {
  gameMode = ::Enums::GameMode::GameMode::FastFame;
  groupID = "";
}

void LevelDataGroup::Initialize() {
  levelDatas.clear();
  const std::string saved = Fenra::PrefsHelper::GetGameModeLevelDatas(gameMode, groupID, "");
  if (saved != "-") {
    auto parsed = Fenra::Classes::ParseJsonText<LevelDataList>(saved);
    if (parsed.has_value()) {
      levelDatas = std::move(*parsed);
    } else {
      const std::string key = Fenra::PrefsHelper::GameModeLevelDatasKey(gameMode, groupID, "");
      const std::string backup = Fenra::PrefsHelper::KeepUnreadable(key, saved);
      Engine::Log::Error("FastFame level list under '{}' is unreadable; kept as '{}', starting afresh", key, backup);
    }
  }
  if (levelDatas.empty()) AddNewLevelData(kGrowth);
}

void LevelDataGroup::AddNewLevelData(int count) {
  for (int i = 0; i < count; ++i) levelDatas.push_back(NewRecord(static_cast<int>(levelDatas.size())));
}

std::shared_ptr<LevelDataGroup::LevelData> LevelDataGroup::NextLevel() {
  if (ListQueries::GetFirstLevelData(levelDatas, ::Status::Closed) == nullptr) {
    // An empty list is loaded first; a loaded list without a Closed record grows.
    if (levelDatas.empty()) Initialize();
    if (ListQueries::GetFirstLevelData(levelDatas, ::Status::Closed) == nullptr) AddNewLevelData(kGrowth);
  }
  return GetFirstLevelData(::Status::Closed);
}

int LevelDataGroup::LevelCount() {
  EnsureInitialized();
  return static_cast<int>(levelDatas.size());
}

int LevelDataGroup::GetLevelCount(::Status status) {
  EnsureInitialized();
  return ListQueries::LevelCountByStatus(levelDatas, status);
}

}  // namespace Fenra::GameMode::FastFame
