/*
 * Sets up the Main progress list and lets a developer jump to a level by rewriting the state of
 * every record.
 */
#include "game/modes/main/level_data_group.h"

#include "engine/log.h"
#include "game/core/prefs_helper.h"
#include "game/data/level_list_extensions.h"

#include <string>

namespace Fenra::GameMode::Main {
namespace {

namespace CopyRules = ::Fenra::Extensions::Database::ExtensionMethods;

// Added on top of the shortfall, so records remain after the forced level.
constexpr int kForcedExtra = 10;

}  // namespace

LevelDataGroup::LevelDataGroup() {
  gameMode = ::Enums::GameMode::GameMode::Main;
  groupID = "";
}

void LevelDataGroup::ForceSetLevel(int index) {
  if (index < 0) {
    Engine::Log::Operation(Engine::LogLevel::Error, "LevelDataGroup.ForceSetLevel",
                           fmt::format("the level index {} is negative; nothing changed", index));
    return;
  }
  EnsureInitialized();
  const int count = static_cast<int>(levelDatas.size());
  // With 5 records and index 7, 7 - 5 + 10 = 12 are appended, giving 17: index 7 exists and 9
  // follow it.
  if (count <= index) AddNewLevelData(index - count + kForcedExtra);
  // The list is iterated over a snapshot: each Override saves, and nothing here resizes it.
  const LevelDataList records = levelDatas;
  for (std::size_t position = 0; position < records.size(); ++position) {
    const std::shared_ptr<LevelData>& record = records[position];
    if (record == nullptr) continue;
    // The changes go into a clone, so the listed record is altered only through Override.
    LevelData changed;
    CopyRules::Clone(changed, record.get());
    changed.completeStats.emplace();
    const int p = static_cast<int>(position);
    // For index 2, positions 0 and 1 become Completed, 2 Open and the rest Closed.
    changed.status = p < index ? ::Status::Completed : (p == index ? ::Status::Open : ::Status::Closed);
    Override(changed, true);
  }
  Fenra::PrefsHelper::onSelectedLanguageChanged.Raise();
}

}  // namespace Fenra::GameMode::Main
