#include "game/modes/main/level_data_group.h"

#include "engine/log.h"
#include "game/core/prefs_helper.h"
#include "game/data/level_list_extensions.h"

#include <string>

namespace Fenra::GameMode::Main {
namespace {

namespace ListQueries = ::Extensions::Database::ExtensionMethods;
namespace CopyRules = ::Fenra::Extensions::Database::ExtensionMethods;

constexpr int kGrowth = 5;
constexpr int kForcedExtra = 10;

}  // namespace

LevelDataGroup::LevelDataGroup() {
  gameMode = ::Enums::GameMode::GameMode::Main;
  groupID = "";
}

std::shared_ptr<LevelDataGroup::LevelData> LevelDataGroup::NewRecord(int position) {
  auto record = std::make_shared<LevelData>();
  record->levelID = std::to_string(position);
  record->levelIndex = position;
  record->levelMode = "";
  record->status = ::Status::Closed;
  record->completeStats.emplace();
  record->rewards.emplace();
  return record;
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
      Engine::Log::Error("Main level list under '{}' is unreadable; kept as '{}', starting afresh", key, backup);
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

void LevelDataGroup::ForceSetLevel(int index) {
  if (index < 0) {
    Engine::Log::Operation(Engine::LogLevel::Error, "LevelDataGroup.ForceSetLevel",
                           fmt::format("the level index {} is negative; nothing changed", index));
    return;
  }
  EnsureInitialized();
  const int count = static_cast<int>(levelDatas.size());
  if (count <= index) AddNewLevelData(index - count + kForcedExtra);
  // The list is iterated over a snapshot: each Override saves, and nothing here resizes it.
  const LevelDataList records = levelDatas;
  for (std::size_t position = 0; position < records.size(); ++position) {
    const std::shared_ptr<LevelData>& record = records[position];
    if (record == nullptr) continue;
    LevelData changed;
    CopyRules::Clone(changed, record.get());
    changed.completeStats.emplace();
    const int p = static_cast<int>(position);
    changed.status = p < index ? ::Status::Completed : (p == index ? ::Status::Open : ::Status::Closed);
    Override(changed, true);
  }
  Fenra::PrefsHelper::onSelectedLanguageChanged.Raise();
}

}  // namespace Fenra::GameMode::Main
