#include "game/data/database.h"

#include "engine/log.h"
#include "engine/node.h"
#include "engine/prefs_store.h"
#include "game/core/prefs_helper.h"
#include "game/data/item_extensions.h"
#include "game/data/level_data_group.h"
#include "game/util/saturating.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace Fenra::Database {
namespace {

namespace Items = ::Fenra::Extensions::Database::ExtensionMethods;
using Mode = ::Enums::GameMode::GameMode;

std::string_view StatusName(::Status status) {
  switch (status) {
    case ::Status::Locked: return "Locked";
    case ::Status::Closed: return "Closed";
    case ::Status::Completed: return "Completed";
    case ::Status::Open: return "Open";
  }
  return "Unknown";
}

// The detail of a status query's error.
auto StatusDetail(::Status status) {
  return [status] { return fmt::format(" Status : {}", StatusName(status)); };
}

// The store's group of the mode and group id; none, with "<what> Not Found Game Mode : <mode> Group
// ID : <group><detail()>" logged as an error, when the store has no such group.
template <class Detail>
GameMode::LevelDataGroup* GroupOrError(const Database& store, Mode gameMode, const std::string& groupID,
                                       std::string_view what, const Detail& detail) {
  GameMode::LevelDataGroup* group = store.GetLevelDataGroup(gameMode, groupID);
  if (group == nullptr) {
    Engine::Log::Error("{} Not Found Game Mode : {} Group ID : {}{}", what, ::Enums::GameMode::ToString(gameMode),
                       groupID, detail());
  }
  return group;
}

// The count of the first stat with exactly that name; none when the record has no such stat.
std::optional<int> StatCount(const Classes::LevelData& levelData, std::string_view name) {
  if (!levelData.completeStats) return std::nullopt;
  for (const auto& stat : *levelData.completeStats) {
    if (stat && stat->statName && *stat->statName == name) return stat->count;
  }
  return std::nullopt;
}

}  // namespace

// ---- Level progress ------------------------------------------------------------------------------

GameMode::LevelDataGroup* Database::GetLevelDataGroup(Mode gameMode, const std::string& groupID) const {
  const Engine::Node* node = GetNode();
  if (node == nullptr) return nullptr;
  for (GameMode::LevelDataGroup* group : node->GetComponentsInChildren<GameMode::LevelDataGroup>(false)) {
    if (group->gameMode == gameMode && group->groupID == groupID) return group;
  }
  return nullptr;
}

std::shared_ptr<Classes::LevelData> Database::GetLevelData(Mode gameMode, const std::string& groupID,
                                                           int levelIndex) const {
  GameMode::LevelDataGroup* group = GroupOrError(*this, gameMode, groupID, "Level Data",
                                                 [levelIndex] { return fmt::format(" Level Index : {}", levelIndex); });
  return group != nullptr ? group->GetLevelData(levelIndex) : nullptr;
}

std::shared_ptr<Classes::LevelData> Database::GetLevelData(Mode gameMode, const std::string& groupID,
                                                           const std::string& levelID) const {
  GameMode::LevelDataGroup* group = GroupOrError(*this, gameMode, groupID, "Level Data",
                                                 [&levelID] { return " Level ID : " + levelID; });
  return group != nullptr ? group->GetLevelData(levelID) : nullptr;
}

std::shared_ptr<Classes::LevelData> Database::NextLevel(Mode gameMode, const std::string& groupID) const {
  GameMode::LevelDataGroup* group =
      GroupOrError(*this, gameMode, groupID, "Level Data", [] { return std::string(" Next Level"); });
  return group != nullptr ? group->NextLevel() : nullptr;
}

std::shared_ptr<Classes::LevelData> Database::GetFirstLevelData(Mode gameMode, const std::string& groupID,
                                                                ::Status status) const {
  GameMode::LevelDataGroup* group = GroupOrError(*this, gameMode, groupID, "Level Data", StatusDetail(status));
  return group != nullptr ? group->GetFirstLevelData(status) : nullptr;
}

std::shared_ptr<Classes::LevelData> Database::GetLastLevelData(Mode gameMode, const std::string& groupID,
                                                               ::Status status) const {
  GameMode::LevelDataGroup* group = GroupOrError(*this, gameMode, groupID, "Level Data", StatusDetail(status));
  return group != nullptr ? group->GetLastLevelData(status) : nullptr;
}

std::optional<Classes::LevelDataList> Database::GetLevelDatas(Mode gameMode, const std::string& groupID) const {
  GameMode::LevelDataGroup* group = GroupOrError(*this, gameMode, groupID, "Level Datas", [] { return std::string(); });
  if (group == nullptr) return std::nullopt;
  return group->GetLevelDatas();
}

std::optional<Classes::LevelDataList> Database::GetLevelDatas(const Classes::TimeData& timeData) const {
  GameMode::LevelDataGroup* group =
      GroupOrError(*this, Mode::DailyChallenge, "", "Level Datas", [] { return std::string(); });
  if (group == nullptr) return std::nullopt;
  return group->GetLevelDatas(timeData);
}

void Database::UpdateLevelStatus(Mode gameMode, const std::string& groupID, const LevelData& levelData,
                                 bool /*save: the list is always saved*/) {
  // Looked up first, so that a level that cannot be stored adds nothing anywhere.
  GameMode::LevelDataGroup* group = GroupOrError(*this, gameMode, groupID, "Level Data", [&levelData] {
    return fmt::format(" Level Index : {}", levelData.levelIndex);
  });
  if (group == nullptr) return;

  // The perfect total, the wallet's pending perfect answers and the record go to the disk together
  // when this returns, in one flush: a crash can never keep the perfect answers counted while the
  // level is still open, which would count them again when the level is replayed.
  const Engine::PrefsStore::FlushBatch batch(Engine::PrefsStore::Current());

  if (gameMode == Mode::Main) {
    const std::optional<int> perfect = StatCount(levelData, "Perfect");
    if (!perfect) {
      Engine::Log::Error("UpdateLevelStatus: the Main level {} has no Perfect stat", levelData.levelIndex);
    } else {
      PrefsHelper::SetPerfectCount(Saturating::Add(PrefsHelper::PerfectCount(), *perfect));
      Items::AddCache(ItemType::PerfectAnswer, *perfect);
    }
  }

  // Started, never awaited: it cannot hold up or undo the save below. Its first server call goes
  // out now; the rest follows after this returns. Owned by the store; it logs its own outcome.
  const std::optional<int> point = StatCount(levelData, "Point");
  if (!point) {
    // A DailyChallenge record carries no stats by design (a reward claim stores one): no score.
    if (gameMode != Mode::DailyChallenge) {
      Engine::Log::Warning("UpdateLevelStatus: the {} level {} has no Point stat; no leaderboard write",
                           ::Enums::GameMode::ToString(gameMode), levelData.levelIndex);
    }
  } else {
    StartTask(RecordLevelScore(gameMode, groupID, *point));
  }

  // Whatever `save` says, and whatever became of the write above.
  group->Override(levelData, true);
}

}  // namespace Fenra::Database
