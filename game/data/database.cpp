#include "game/data/database.h"

#include "engine/date_time.h"
#include "engine/log.h"
#include "engine/node.h"
#include "engine/prefs_store.h"
#include "engine/resource_store.h"
#include "game/core/level_resource_group.h"
#include "game/core/pref_keys.h"
#include "game/core/prefs_helper.h"
#include "game/core/remote_config_manager.h"
#include "game/data/game_server_manager.h"
#include "game/data/item_extensions.h"
#include "game/data/level_data_group.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace Fenra::Database {
namespace {

namespace Items = ::Fenra::Extensions::Database::ExtensionMethods;
using Mode = ::Enums::GameMode::GameMode;
using Self = Engine::WeakRef<Database>;

bool IsWhite(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

std::optional<std::int32_t> ParseInt(std::string_view part) {
  while (!part.empty() && IsWhite(part.front())) part.remove_prefix(1);
  while (!part.empty() && IsWhite(part.back())) part.remove_suffix(1);
  if (!part.empty() && part.front() == '+') {
    part.remove_prefix(1);
    if (!part.empty() && part.front() == '-') return std::nullopt;
  }
  if (part.empty()) return std::nullopt;
  std::int32_t value = 0;
  const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), value);
  if (error != std::errc() || end != part.data() + part.size()) return std::nullopt;
  return value;
}

std::string_view StatusName(::Status status) {
  switch (status) {
    case ::Status::Locked: return "Locked";
    case ::Status::Closed: return "Closed";
    case ::Status::Completed: return "Completed";
    case ::Status::Open: return "Open";
  }
  return "Unknown";
}

// The count of the first stat with exactly that name; none when the record has no such stat.
std::optional<int> StatCount(const Classes::LevelData& levelData, std::string_view name) {
  if (!levelData.completeStats) return std::nullopt;
  for (const auto& stat : *levelData.completeStats) {
    if (stat && stat->statName && *stat->statName == name) return stat->count;
  }
  return std::nullopt;
}

// A game-server error for the log (the server's message carries no credentials).
std::string Describe(const Platform::GameServer::ApiError& error) {
  if (error.IsTransport()) return fmt::format("network failure ({})", error.message);
  return fmt::format("HTTP {} code {} ({})", error.httpStatus, error.code, error.message);
}

// What a chain gives when the store was destroyed while it waited for the server.
Platform::GameServer::ApiError StoreGone() { return {0, 0, "the data store was destroyed", 0}; }

// A saved table text read as a non-empty JSON array of rows; none otherwise.
template <class Row>
std::optional<std::vector<Row>> ParseTable(const std::string& text) {
  auto rows = Classes::ParseJsonText<std::vector<Row>>(text);
  if (rows && rows->empty()) return std::nullopt;
  return rows;
}

// Keeps a saved table that could not be read (see PrefsHelper::KeepUnreadable) and says so.
void KeepUnreadable(std::string_view key, const std::string& text) {
  const std::string backup = PrefsHelper::KeepUnreadable(key, text);
  if (backup.empty()) return;
  Engine::Log::Error("The saved {} could not be read; it is kept under {} and the authored table is used", key,
                     backup);
}

// The authored first values of a table. Empty when the asset cannot be read or holds no row
// (logged as an error) or when no resource store is installed (a debug line: nothing to read from).
template <class Row>
std::vector<Row> LoadAuthoredTable(const std::string& path, std::string_view what) {
  const Engine::ResourceStore* resources = Engine::ResourceStore::Current();
  if (resources == nullptr) {
    Engine::Log::Debug("The {} table {} is not read: no resource store is installed", what, path);
    return {};
  }
  const auto json = resources->LoadJson(path);
  if (!json) return {};  // the store logged why
  std::vector<Row> rows;
  try {
    rows = json->get<std::vector<Row>>();
  } catch (const nlohmann::json::exception& e) {
    Engine::Log::Error("The {} table {} is not a list of rows: {}", what, path, e.what());
    return {};
  }
  if (rows.empty()) Engine::Log::Error("The {} table {} has no rows", what, path);
  return rows;
}

// A table the player's data keeps: the saved rows when they can be read; else (an unreadable text
// kept aside) the authored rows, which are worth saving when there are any. Without a preferences
// store the authored rows are used unsaved.
template <class Row>
std::pair<std::vector<Row>, bool> SavedOrAuthoredTable(const char* operation, std::string_view key,
                                                       const std::string& saved,
                                                       const std::function<std::vector<Row>()>& authored) {
  if (Engine::PrefsStore::Current() == nullptr) {
    Engine::Log::Debug("{}: no preferences store is installed; the authored table is used unsaved", operation);
    return {authored(), false};
  }
  if (saved != "-") {
    if (auto rows = ParseTable<Row>(saved)) return {std::move(*rows), false};
    KeepUnreadable(key, saved);
  }
  std::vector<Row> rows = authored();
  // Nothing worth saving (logged): a later start tries the authored table again.
  const bool save = !rows.empty();
  return {std::move(rows), save};
}


}  // namespace

void Database::OnSingletonAwake() {
  GetNode()->SetDontDestroyOnLoad(true);
  InitializeRankData();
  InitializeAvatarData();
}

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
  GameMode::LevelDataGroup* group = GetLevelDataGroup(gameMode, groupID);
  if (group == nullptr) {
    Engine::Log::Error("Level Data Not Found Game Mode : {} Group ID : {} Level Index : {}",
                       ::Enums::GameMode::ToString(gameMode), groupID, levelIndex);
    return nullptr;
  }
  return group->GetLevelData(levelIndex);
}

std::shared_ptr<Classes::LevelData> Database::GetLevelData(Mode gameMode, const std::string& groupID,
                                                           const std::string& levelID) const {
  GameMode::LevelDataGroup* group = GetLevelDataGroup(gameMode, groupID);
  if (group == nullptr) {
    Engine::Log::Error("Level Data Not Found Game Mode : {} Group ID : {} Level ID : {}",
                       ::Enums::GameMode::ToString(gameMode), groupID, levelID);
    return nullptr;
  }
  return group->GetLevelData(levelID);
}

std::shared_ptr<Classes::LevelData> Database::NextLevel(Mode gameMode, const std::string& groupID) const {
  GameMode::LevelDataGroup* group = GetLevelDataGroup(gameMode, groupID);
  if (group == nullptr) {
    Engine::Log::Error("Level Data Not Found Game Mode : {} Group ID : {} Next Level", ::Enums::GameMode::ToString(gameMode),
                       groupID);
    return nullptr;
  }
  return group->NextLevel();
}

std::shared_ptr<Classes::LevelData> Database::GetFirstLevelData(Mode gameMode, const std::string& groupID,
                                                                ::Status status) const {
  GameMode::LevelDataGroup* group = GetLevelDataGroup(gameMode, groupID);
  if (group == nullptr) {
    Engine::Log::Error("Level Data Not Found Game Mode : {} Group ID : {} Status : {}",
                       ::Enums::GameMode::ToString(gameMode), groupID, StatusName(status));
    return nullptr;
  }
  return group->GetFirstLevelData(status);
}

std::shared_ptr<Classes::LevelData> Database::GetLastLevelData(Mode gameMode, const std::string& groupID,
                                                               ::Status status) const {
  GameMode::LevelDataGroup* group = GetLevelDataGroup(gameMode, groupID);
  if (group == nullptr) {
    Engine::Log::Error("Level Data Not Found Game Mode : {} Group ID : {} Status : {}",
                       ::Enums::GameMode::ToString(gameMode), groupID, StatusName(status));
    return nullptr;
  }
  return group->GetLastLevelData(status);
}

std::optional<Classes::LevelDataList> Database::GetLevelDatas(Mode gameMode, const std::string& groupID) const {
  GameMode::LevelDataGroup* group = GetLevelDataGroup(gameMode, groupID);
  if (group == nullptr) {
    Engine::Log::Error("Level Datas Not Found Game Mode : {} Group ID : {}", ::Enums::GameMode::ToString(gameMode),
                       groupID);
    return std::nullopt;
  }
  return group->GetLevelDatas();
}

std::optional<Classes::LevelDataList> Database::GetLevelDatas(const Classes::TimeData& timeData) const {
  GameMode::LevelDataGroup* group = GetLevelDataGroup(Mode::DailyChallenge, "");
  if (group == nullptr) {
    Engine::Log::Error("Level Datas Not Found Game Mode : {} Group ID : ", "DailyChallenge");
    return std::nullopt;
  }
  return group->GetLevelDatas(timeData);
}

void Database::UpdateLevelStatus(Mode gameMode, const std::string& groupID, const LevelData& levelData,
                                 bool /*save: the list is always saved*/) {
  // Looked up first, so that a level that cannot be stored adds nothing anywhere.
  GameMode::LevelDataGroup* group = GetLevelDataGroup(gameMode, groupID);
  if (group == nullptr) {
    Engine::Log::Error("Level Data Not Found Game Mode : {} Group ID : {} Level Index : {}",
                       ::Enums::GameMode::ToString(gameMode), groupID, levelData.levelIndex);
    return;
  }

  if (gameMode == Mode::Main) {
    const std::optional<int> perfect = StatCount(levelData, "Perfect");
    if (!perfect) {
      Engine::Log::Error("UpdateLevelStatus: the Main level {} has no Perfect stat", levelData.levelIndex);
    } else {
      PrefsHelper::SetPerfectCount(PrefsHelper::PerfectCount() + *perfect);
      Items::AddCache(ItemType::PerfectAnswer, *perfect);
    }
  }

  // Started, never awaited: it cannot hold up or undo the save below. Its first server call goes
  // out now; the rest follows after this returns. Owned by the store; it logs its own outcome.
  const std::optional<int> point = StatCount(levelData, "Point");
  if (!point) {
    Engine::Log::Warning("UpdateLevelStatus: the {} level {} has no Point stat; no leaderboard write",
                         ::Enums::GameMode::ToString(gameMode), levelData.levelIndex);
  } else {
    StartTask(RecordLevelScore(gameMode, groupID, *point));
  }

  // Whatever `save` says, and whatever became of the write above.
  group->Override(levelData, true);
}

// ---- Ranks and avatars ---------------------------------------------------------------------------

std::vector<Classes::RankData> Database::AuthoredRankTable() const {
  return LoadAuthoredTable<Classes::RankData>(rankTablePath, "rank");
}

std::vector<Classes::AvatarData> Database::AuthoredAvatarTable() const {
  return LoadAuthoredTable<Classes::AvatarData>(avatarTablePath, "avatar");
}

void Database::InitializeRankData() {
  const std::string saved = Engine::PrefsStore::Current() != nullptr ? PrefsHelper::RankData() : "-";
  auto [rows, save] = SavedOrAuthoredTable<Classes::RankData>("InitializeRankData", PrefKeys::RankData, saved,
                                                                [this] { return AuthoredRankTable(); });
  rankDatas = std::move(rows);
  if (save) SaveRankData();
}

void Database::SaveRankData() {
  onRankDataChanged.Raise();
  PrefsHelper::SetRankData(Classes::ToJsonText(rankDatas));
}

void Database::InitializeAvatarData() {
  const std::string saved = Engine::PrefsStore::Current() != nullptr ? PrefsHelper::AvatarData() : "-";
  auto [rows, save] = SavedOrAuthoredTable<Classes::AvatarData>("InitializeAvatarData", PrefKeys::AvatarData, saved,
                                                                  [this] { return AuthoredAvatarTable(); });
  avatarDatas = std::move(rows);
  if (save) SaveAvatarData();
}

void Database::SaveAvatarData() { PrefsHelper::SetAvatarData(Classes::ToJsonText(avatarDatas)); }

const Classes::RankData* Database::GetRankData(int point, int plusIndex) const {
  if (rankDatas.empty()) {
    Engine::Log::Error("GetRankData: the rank table is empty");
    return nullptr;
  }
  std::int64_t index = plusIndex;
  for (std::size_t i = 0; i < rankDatas.size(); ++i) {
    if (rankDatas[i].minScore <= point && point < rankDatas[i].maxScore) {
      index = static_cast<std::int64_t>(i) + plusIndex;
      break;
    }
  }
  const auto last = static_cast<std::int64_t>(rankDatas.size()) - 1;
  index = std::clamp<std::int64_t>(index, 0, last);
  return &rankDatas[static_cast<std::size_t>(index)];
}

const Classes::RankData* Database::GetRankData(int rankID) const {
  const auto it = std::find_if(rankDatas.begin(), rankDatas.end(),
                               [rankID](const Classes::RankData& rank) { return rank.rankID == rankID; });
  return it == rankDatas.end() ? nullptr : &*it;
}

bool Database::HaveRankReward() const {
  const int points = Items::Count(ItemType::PopularityPoint);
  const auto anyUnclaimed = [](const Classes::RewardList& rewards) {
    return rewards && std::any_of(rewards->begin(), rewards->end(),
                                  [](const auto& reward) { return reward && !reward->hasTake; });
  };
  for (const Classes::RankData& rank : rankDatas) {
    const bool reached = rank.minScore <= points ||
                         (rank.bonusRewardPoint != 0 && rank.bonusRewardPoint <= points && rank.minScore >= 1);
    if (!reached) continue;
    if (anyUnclaimed(rank.rewards)) return true;
    if (points >= rank.bonusRewardPoint && anyUnclaimed(rank.bonusRewards)) return true;
  }
  return false;
}

void Database::ClaimRankReward(int rankID) {
  auto it = std::find_if(rankDatas.begin(), rankDatas.end(),
                         [rankID](const Classes::RankData& rank) { return rank.rankID == rankID; });
  if (it == rankDatas.end()) {
    Engine::Log::Error("ClaimRankReward: no rank {}", rankID);
    return;
  }
  if (it->rewards) {
    for (const auto& reward : *it->rewards) {
      if (reward) reward->hasTake = true;
    }
  }
  SaveRankData();
}

void Database::ClaimRankBonusReward(int rankID) {
  auto it = std::find_if(rankDatas.begin(), rankDatas.end(),
                         [rankID](const Classes::RankData& rank) { return rank.rankID == rankID; });
  if (it == rankDatas.end()) {
    Engine::Log::Error("ClaimRankBonusReward: no rank {}", rankID);
    return;
  }
  if (it->bonusRewards) {
    for (const auto& reward : *it->bonusRewards) {
      if (reward) reward->hasTake = true;
    }
  }
  SaveRankData();
}

const Classes::AvatarData* Database::GetAvatarData(int avatarIndex) const {
  const auto it = std::find_if(avatarDatas.begin(), avatarDatas.end(),
                               [avatarIndex](const Classes::AvatarData& avatar) { return avatar.avatarIndex == avatarIndex; });
  return it == avatarDatas.end() ? nullptr : &*it;
}

void Database::UpdateAvatarData(int avatarIndex, bool isLocked, bool isHidden) {
  auto it = std::find_if(avatarDatas.begin(), avatarDatas.end(),
                         [avatarIndex](const Classes::AvatarData& avatar) { return avatar.avatarIndex == avatarIndex; });
  if (it == avatarDatas.end()) {
    Engine::Log::Error("UpdateAvatarData: no avatar {}", avatarIndex);
    return;
  }
  it->isLocked = isLocked;
  it->isHidden = isHidden;
  SaveAvatarData();
}

// ---- Prices --------------------------------------------------------------------------------------

Classes::ItemPrice Database::GetConsumablePrice(ItemType type) const {
  const RemoteConfigManager* config = RemoteConfigManager::Instance();
  if (config == nullptr) {
    Engine::Log::Error("GetConsumablePrice: the remote configuration is not available");
    return {};
  }
  const std::string* text = nullptr;
  switch (type) {
    case ItemType::Hint_Remove: text = &config->Delete_Booster_Price; break;
    case ItemType::Hint_Double_Point: text = &config->Double_Booster_Price; break;
    case ItemType::Hint_Extra_Move: text = &config->ExtraMove_Booster_Price; break;
    case ItemType::Hint_Fifty_Fifty: text = &config->FiftyFifty_Booster_Price; break;
    default: break;
  }
  if (text == nullptr || text->empty()) {
    Engine::Log::Error("Consumable Price Not Found");
    return {};
  }
  auto price = ParseConsumablePrice(*text);
  if (!price) {
    Engine::Log::Error("GetConsumablePrice: the price text \"{}\" of {} is not three integers", *text, ToString(type));
    return {};
  }
  return *price;
}

std::optional<Classes::ItemPrice> Database::ParseConsumablePrice(std::string_view text) {
  std::vector<std::int32_t> parts;
  while (true) {
    const auto comma = text.find(',');
    const auto value = ParseInt(text.substr(0, comma));
    if (!value) return std::nullopt;
    parts.push_back(*value);
    if (comma == std::string_view::npos) break;
    text.remove_prefix(comma + 1);
  }
  if (parts.size() != 3) return std::nullopt;
  Classes::ItemPrice price;
  price.price = parts[0];
  price.tenPrice = parts[2];
  return price;
}

// ---- Leaderboards and profile --------------------------------------------------------------------

std::string Database::RankLeaderboardID(int rankID) { return "rank_" + std::to_string(rankID); }

std::string Database::CategoryLeaderboardID(const std::string& groupID) {
  if (groupID == "Science") return "science";
  if (groupID == "Sports") return "sports";
  if (groupID == "Movies") return "movies";
  if (groupID == "History") return "history";
  if (groupID == "Geography") return "geography";
  return "";
}

std::optional<int> Database::RankIDHolding(int points) const {
  const Classes::RankData* rank = GetRankData(points, 0);
  if (rank == nullptr) return std::nullopt;
  return rank->rankID;
}

std::string Database::GetLeaderboardID(LeaderboardTab leaderboardTab) const {
  switch (leaderboardTab) {
    case LeaderboardTab::Current: {
      const auto rankID = RankIDHolding(Items::Count(ItemType::PopularityPoint));
      return rankID ? RankLeaderboardID(*rankID) : "";
    }
    case LeaderboardTab::History: return "history";
    case LeaderboardTab::Science: return "science";
    case LeaderboardTab::Movies: return "movies";
    case LeaderboardTab::Sports: return "sports";
    case LeaderboardTab::Geography: return "geography";
  }
  return "";
}

Classes::Metadata Database::BuildMetadata(int rankID) const {
  Classes::Metadata metadata;
  metadata.rankID = rankID;
  metadata.vip = "0";
  const GameServerManager* server = GameServerManager::Instance();
  if (server != nullptr && server->Account()) metadata.username = server->Account()->displayName;
  metadata.avatarIndex = std::to_string(PrefsHelper::SelectedAvatar());
  metadata.country = Editor::LanguageName(PrefsHelper::SelectedLanguage());
  metadata.perfectCount = PrefsHelper::PerfectCount();
  return metadata;
}

void Database::StepTrace::Add(ServerStep step) {
  if (!runs.empty() && runs.back().first == step) {
    ++runs.back().second;
  } else {
    runs.emplace_back(step, 1);
  }
}

void Database::ResetStepCounts() {
  stepCounts_ = {};
  lastLeaderboardSteps_.clear();
}

Engine::Task<Database::Result<bool>> Database::AddScore(std::string boardID, int score, Classes::Metadata metadata,
                                                      StepTrace* trace) {
  GameServerManager* server = GameServerManager::Instance();
  if (server == nullptr) {
    Engine::Log::Error("AddScore: no game-server client; {} not written to {}", score, boardID);
    co_return false;
  }
  ++stepCounts_.writes;
  if (trace != nullptr) trace->Add(ServerStep::Write);
  Engine::Task<Result<bool>> call = server->AddScore(boardID, score, std::move(metadata));
  const Result<bool> written = co_await call;
  if (!written) {
    Engine::Log::Error("AddScore: the write of {} to {} failed: {}", score, boardID, Describe(written.Error()));
  } else if (!written.Value()) {
    Engine::Log::Warning("AddScore: {} not written to {}: no game-server session", score, boardID);
  }
  co_return written;
}

Engine::Task<Database::Result<bool>> Database::DeleteScore(std::string boardID, StepTrace* trace) {
  GameServerManager* server = GameServerManager::Instance();
  if (server == nullptr) {
    Engine::Log::Error("DeleteScore: no game-server client; nothing deleted on {}", boardID);
    co_return false;
  }
  ++stepCounts_.deletes;
  if (trace != nullptr) trace->Add(ServerStep::Delete);
  Engine::Task<Result<bool>> call = server->DeleteScore(boardID);
  const Result<bool> deleted = co_await call;
  if (!deleted) {
    Engine::Log::Error("DeleteScore: the deletion on {} failed: {}", boardID, Describe(deleted.Error()));
  } else if (!deleted.Value()) {
    Engine::Log::Warning("DeleteScore: nothing deleted on {}: no game-server session", boardID);
  }
  co_return deleted;
}

Engine::Task<Database::Result<bool>> Database::UpdateAllTables(int rankID) { return UpdateAllTables(rankID, nullptr); }

Engine::Task<Database::Result<bool>> Database::UpdateAllTables(int rankID, StepTrace* trace) {
  const Self self(this);
  const Classes::Metadata metadata = BuildMetadata(rankID);
  Engine::Task<Result<bool>> rankWrite = AddScore(RankLeaderboardID(rankID), 0, metadata, trace);
  const Result<bool> rankWritten = co_await rankWrite;
  if (!rankWritten || !rankWritten.Value()) co_return rankWritten;
  for (const std::string_view board : CategoryBoards) {
    if (!self) co_return StoreGone();
    Engine::Task<Result<bool>> write = AddScore(std::string(board), 0, metadata, trace);
    const Result<bool> written = co_await write;
    if (!written || !written.Value()) co_return written;
  }
  co_return true;
}

Engine::Task<Database::Result<bool>> Database::DeleteRankScores() {
  const Self self(this);
  for (int rank = 0; rank < RankBoardCount; ++rank) {
    if (!self) co_return StoreGone();
    Engine::Task<Result<bool>> call = DeleteScore(RankLeaderboardID(rank), nullptr);
    const Result<bool> deleted = co_await call;
    if (!deleted || !deleted.Value()) co_return deleted;
  }
  co_return true;
}

Engine::Task<Database::Result<bool>> Database::DeleteAllScores() {
  const Self self(this);
  Engine::Task<Result<bool>> ranks = DeleteRankScores();
  const Result<bool> ranksDeleted = co_await ranks;
  if (!ranksDeleted || !ranksDeleted.Value()) co_return ranksDeleted;
  for (const std::string_view board : CategoryBoards) {
    if (!self) co_return StoreGone();
    Engine::Task<Result<bool>> call = DeleteScore(std::string(board), nullptr);
    const Result<bool> deleted = co_await call;
    if (!deleted || !deleted.Value()) co_return deleted;
  }
  co_return true;
}

Engine::Task<Database::Result<bool>> Database::UpdateRankLeaderboard(int points, int score, StepTrace* trace) {
  const Self self(this);
  const auto rankID = RankIDHolding(points + score);
  if (!rankID) co_return false;  // GetRankData logged the empty table
  const std::string board = RankLeaderboardID(*rankID);

  // The new board first: from here on the player is on a rank board whatever fails later.
  Engine::Task<Result<bool>> write = AddScore(board, points + score, BuildMetadata(*rankID), trace);
  const Result<bool> written = co_await write;
  if (!written || !written.Value()) co_return written;
  for (int rank = 0; rank < RankBoardCount; ++rank) {
    if (rank == *rankID) continue;
    if (!self) co_return StoreGone();
    Engine::Task<Result<bool>> call = DeleteScore(RankLeaderboardID(rank), trace);
    const Result<bool> deleted = co_await call;
    if (!deleted || !deleted.Value()) co_return deleted;
  }
  if (!self) co_return StoreGone();
  Engine::Task<Result<bool>> refresh = UpdateAllTables(*rankID, trace);
  const Result<bool> refreshed = co_await refresh;
  co_return refreshed;
}

Engine::Task<Database::Result<bool>> Database::UpdateLeaderboard(Mode gameMode, std::string groupID, int score) {
  const Self self(this);
  StepTrace trace;
  const int points = Items::Count(ItemType::PopularityPoint);
  if (gameMode == Mode::ZazirAvEzi) {
    const std::string board = CategoryLeaderboardID(groupID);
    if (board.empty()) {
      Engine::Log::Error("UpdateLeaderboard: the group {} has no leaderboard; {} not written", groupID, score);
      co_return false;
    }
    const auto rankID = RankIDHolding(points + score);
    Engine::Task<Result<bool>> write = AddScore(board, score, BuildMetadata(rankID.value_or(0)), &trace);
    const Result<bool> written = co_await write;
    if (!self) co_return StoreGone();
    lastLeaderboardSteps_ = std::move(trace.runs);
    co_return written;
  }
  Engine::Task<Result<bool>> chain = UpdateRankLeaderboard(points, score, &trace);
  const Result<bool> updated = co_await chain;
  if (!self) co_return StoreGone();
  lastLeaderboardSteps_ = std::move(trace.runs);
  co_return updated;
}

Engine::Task<void> Database::RecordLevelScore(Mode gameMode, std::string groupID, int score) {
  Engine::Task<Result<bool>> update = UpdateLeaderboard(gameMode, groupID, score);
  const Result<bool> updated = co_await update;
  const std::string_view mode = ::Enums::GameMode::ToString(gameMode);
  if (!updated) {
    Engine::Log::Error("UpdateLevelStatus: the leaderboard write of {} for {} {} failed: {}", score, mode, groupID,
                       Describe(updated.Error()));
  } else if (!updated.Value()) {
    Engine::Log::Warning("UpdateLevelStatus: the leaderboard write of {} for {} {} did not complete", score, mode,
                         groupID);
  }
}

Engine::Task<Database::Result<std::optional<Database::LeaderboardRecords>>> Database::GetLeaderboardRecords(
    LeaderboardTab leaderboardTab) {
  using Out = Result<std::optional<LeaderboardRecords>>;
  const std::string board = GetLeaderboardID(leaderboardTab);
  GameServerManager* server = GameServerManager::Instance();
  if (board.empty() || server == nullptr) {
    Engine::Log::Error("GetLeaderboardRecords: no board for tab {} or no game-server client",
                       static_cast<int>(leaderboardTab));
    co_return Out(std::optional<LeaderboardRecords>());
  }
  ++stepCounts_.reads;
  Engine::Task<Out> call = server->GetLeaderboardRecords(board);
  Out records = co_await call;
  if (!records) {
    Engine::Log::Error("GetLeaderboardRecords: the read of {} failed: {}", board, Describe(records.Error()));
  }
  co_return records;
}

Engine::Task<std::optional<Classes::LeaderboardRecord>> Database::GetPlayerRecord(LeaderboardTab leaderboardTab) {
  const std::string board = GetLeaderboardID(leaderboardTab);
  GameServerManager* server = GameServerManager::Instance();
  if (board.empty() || server == nullptr) {
    Engine::Log::Error("GetPlayerRecord: no board for tab {} or no game-server client", static_cast<int>(leaderboardTab));
    co_return std::nullopt;
  }
  ++stepCounts_.reads;
  Engine::Task<Result<std::optional<Classes::LeaderboardRecord>>> call = server->GetPlayerRecord(board);
  Result<std::optional<Classes::LeaderboardRecord>> record = co_await call;
  if (!record) {
    Engine::Log::Error("GetPlayerRecord: the read of {} failed: {}", board, Describe(record.Error()));
    co_return std::nullopt;
  }
  co_return std::move(record.Value());
}

Engine::Task<bool> Database::UpdateProfile(std::string username, bool isFirstPlay) {
  const Self self(this);
  GameServerManager* server = GameServerManager::Instance();
  if (server == nullptr || !server->clientActive) {
    Engine::Log::Warning("UpdateProfile: the game-server client is not active");
    co_return false;
  }
  ++stepCounts_.usernameUpdates;
  Engine::Task<Result<bool>> rename = server->UpdateUsername(username);
  const Result<bool> renamed = co_await rename;
  if (!renamed) {
    Engine::Log::Error("UpdateProfile: the display name could not be sent: {}", Describe(renamed.Error()));
    co_return false;
  }
  if (!renamed.Value()) {
    Engine::Log::Warning("UpdateProfile: the display name was not taken");
    co_return false;
  }
  if (!self) co_return false;
  const auto rankID = RankIDHolding(Items::Count(ItemType::PopularityPoint));
  if (!rankID) co_return false;
  if (isFirstPlay) {
    Engine::Task<Result<bool>> clear = DeleteAllScores();
    const Result<bool> cleared = co_await clear;
    if (!cleared) {
      Engine::Log::Error("UpdateProfile: the old scores could not be deleted: {}", Describe(cleared.Error()));
      co_return false;
    }
    if (!cleared.Value() || !self) co_return false;
  }
  Engine::Task<Result<bool>> refresh = UpdateAllTables(*rankID);
  const Result<bool> refreshed = co_await refresh;
  if (!refreshed) {
    Engine::Log::Error("UpdateProfile: the leaderboard rows could not be rewritten: {}", Describe(refreshed.Error()));
    co_return false;
  }
  co_return refreshed.Value();
}

}  // namespace Fenra::Database
