#include "game/modes/wheel/level_data_group.h"

#include "engine/log.h"
#include "game/core/prefs_helper.h"
#include "game/data/level_list_extensions.h"

#include <utility>

namespace Fenra::GameMode::ZazirAvEzi {
namespace {

namespace ListQueries = ::Extensions::Database::ExtensionMethods;

constexpr int kGrowth = 5;

}  // namespace

LevelDataGroup::LevelDataGroup(std::string category) {
  gameMode = ::Enums::GameMode::GameMode::ZazirAvEzi;
  groupID = std::move(category);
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
      Engine::Log::Error("ZazirAvEzi {} list under '{}' is unreadable; kept as '{}', starting afresh", groupID, key,
                         backup);
    }
  }
  if (levelDatas.empty()) AddNewLevelData(kGrowth);
}

void LevelDataGroup::AddNewLevelData(int count) {
  for (int i = 0; i < count; ++i) {
    auto record = std::make_shared<LevelData>();
    const int position = static_cast<int>(levelDatas.size());
    record->levelID = std::to_string(position);
    record->levelIndex = position;
    record->levelMode = "";
    record->status = ::Status::Closed;
    record->completeStats.emplace();
    record->rewards.emplace();
    levelDatas.push_back(std::move(record));
  }
}

std::shared_ptr<LevelDataGroup::LevelData> LevelDataGroup::NextLevel() {
  // A list not loaded yet is loaded first, so the saved records are not shadowed by fresh ones.
  EnsureInitialized();
  if (ListQueries::GetFirstLevelData(levelDatas, ::Status::Closed) == nullptr) AddNewLevelData(kGrowth);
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

}  // namespace Fenra::GameMode::ZazirAvEzi
