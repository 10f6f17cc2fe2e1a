/*
 * Keeps the player's rows on the rank and category boards up to date through coroutine chains that
 * run one server step at a time. AddScore and DeleteScore are the single steps: they find the
 * client, count the step and log its failure. The longer chains are built from them and stop at
 * the first result that is an error or false. The store can be destroyed while a chain waits, so
 * the chains hold a WeakRef and test it before touching the store again. UpdateLeaderboard owns
 * the StepTrace of its run and passes its address down; the other chains pass null and show up
 * only in the totals.
 */
#include "game/data/database.h"

#include "engine/log.h"
#include "game/core/level_resource_group.h"
#include "game/core/prefs_helper.h"
#include "game/data/game_server_manager.h"
#include "game/data/item_extensions.h"
#include "game/util/saturating.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Fenra::Database {
namespace {

namespace Items = ::Fenra::Extensions::Database::ExtensionMethods;
using Mode = ::Enums::GameMode::GameMode;
using Self = Engine::WeakRef<Database>;

// A game-server error for the log (the server's message carries no credentials).
std::string Describe(const Platform::GameServer::ApiError& error) {
  // A transport failure is described by its message alone; status and code are printed only for
  // the other errors.
  if (error.IsTransport()) return fmt::format("network failure ({})", error.message);
  return fmt::format("HTTP {} code {} ({})", error.httpStatus, error.code, error.message);
}

// What a chain gives when the store was destroyed while it waited for the server.
Platform::GameServer::ApiError StoreGone() { return {0, 0, "the data store was destroyed", 0}; }

}  // namespace

// ---- Leaderboards and profile --------------------------------------------------------------------

std::string Database::RankLeaderboardID(int rankID) { return "rank_" + std::to_string(rankID); }

std::string Database::CategoryLeaderboardID(const std::string& groupID) {
  // The match is exact and case-sensitive: "Science" gives a board, "science" gives the empty
  // text, which UpdateLeaderboard takes as the sign to write nothing.
  if (groupID == "Science") return "science";
  if (groupID == "Sports") return "sports";
  if (groupID == "Movies") return "movies";
  if (groupID == "History") return "history";
  if (groupID == "Geography") return "geography";
  return "";
}

std::optional<int> Database::RankIDHolding(int points) const {
  // The number is handed out instead of the row, so a chain can keep it across its waits without
  // holding a pointer into rankDatas.
  const Classes::RankData* rank = GetRankData(points, 0);
  if (rank == nullptr) return std::nullopt;
  return rank->rankID;
}

std::string Database::GetLeaderboardID(LeaderboardTab leaderboardTab) const {
  switch (leaderboardTab) {
    case LeaderboardTab::Current: {
      // The board follows the wallet's count at the moment of the call, so the same tab can name
      // another board after the player gains points. An empty rank table gives the empty text,
      // which both read methods treat as no board.
      const auto rankID = RankIDHolding(Items::Count(ItemType::PopularityPoint));
      return rankID ? RankLeaderboardID(*rankID) : "";
    }
    case LeaderboardTab::History: return "history";
    case LeaderboardTab::Science: return "science";
    case LeaderboardTab::Movies: return "movies";
    case LeaderboardTab::Sports: return "sports";
    case LeaderboardTab::Geography: return "geography";
  }
  // Reached by tab values without a case above.
  return "";
}

Classes::Metadata Database::BuildMetadata(int rankID) const {
  Classes::Metadata metadata;
  metadata.rankID = rankID;
  metadata.vip = "0";
  const GameServerManager* server = GameServerManager::Instance();
  // Without a client or an account the name stays empty, and the metadata is still built and sent.
  if (server != nullptr && server->Account()) metadata.username = server->Account()->displayName;
  metadata.avatarIndex = std::to_string(PrefsHelper::SelectedAvatar());
  metadata.country = Editor::LanguageName(PrefsHelper::SelectedLanguage());
  metadata.perfectCount = PrefsHelper::PerfectCount();
  return metadata;
}

// Folds equal neighbours into one run, so the order of the steps survives: Write, Delete, Delete,
// Write becomes {Write, 1}, {Delete, 2}, {Write, 1}.
void Database::StepTrace::Add(ServerStep step) {
  if (!runs.empty() && runs.back().first == step) {
    ++runs.back().second;
  } else {
    runs.emplace_back(step, 1);
  }
}

void Database::ResetStepCounts() {
  // An UpdateLeaderboard still waiting is not stopped: its later steps count from zero, and it
  // stores its whole trace when it ends, including the steps from before the reset.
  stepCounts_ = {};
  lastLeaderboardSteps_.clear();
}

Engine::Task<Database::Result<bool>> Database::AddScore(std::string boardID, int score, Classes::Metadata metadata,
                                                      StepTrace* trace) {
  GameServerManager* server = GameServerManager::Instance();
  // A missing client gives false, not an error, and is not counted; either result ends the calling
  // chain.
  if (server == nullptr) {
    Engine::Log::Error("AddScore: no game-server client; {} not written to {}", score, boardID);
    co_return false;
  }
  // Counted before the request goes out, so a write that fails later is included. It also means
  // that nothing after the wait touches the store, which is why this method needs no WeakRef.
  ++stepCounts_.writes;
  if (trace != nullptr) trace->Add(ServerStep::Write);
  Engine::Task<Result<bool>> call = server->AddScore(boardID, score, std::move(metadata));
  const Result<bool> written = co_await call;
  // Two layers: the Result itself tests false for an error, and its value is false when the
  // request was not carried out. Value() is read only once the error case is ruled out.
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
  // Counted ahead of the wait for the same reason as in AddScore: past it, only the coroutine's
  // own copies are used.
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
  // Built once before the first wait, so the six rows carry the same metadata even if a preference
  // changes while the chain runs.
  const Classes::Metadata metadata = BuildMetadata(rankID);
  Engine::Task<Result<bool>> rankWrite = AddScore(RankLeaderboardID(rankID), 0, metadata, trace);
  const Result<bool> rankWritten = co_await rankWrite;
  if (!rankWritten || !rankWritten.Value()) co_return rankWritten;
  for (const std::string_view board : CategoryBoards) {
    // Tested ahead of each AddScore because the previous wait may have outlived the store. No test
    // follows the last write, since returning true uses no member.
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
  // The nine rank boards are finished before the first category board is touched, so a failure
  // among them leaves all five category rows in place.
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
  // The board is chosen by the new total, not the old one. With 950 points and a score of 100, the
  // rank holding 1050 decides; the same sum is written below, so board and value agree.
  const auto rankID = RankIDHolding(Saturating::Add(points, score));
  if (!rankID) co_return false;  // GetRankData logged the empty table

  // The new board first: from here on the player is on a rank board whatever fails later.
  Engine::Task<Result<bool>> write = WriteRankScore(*rankID, Saturating::Add(points, score), trace);
  const Result<bool> written = co_await write;
  if (!written || !written.Value()) co_return written;
  for (int rank = 0; rank < RankBoardCount; ++rank) {
    // The board just written must be skipped, or the new row would be deleted again. For rank 3
    // the deletions run over rank_0 to rank_2 and rank_4 to rank_8. If one fails, old rows may
    // remain on that board and the later ones.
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

Engine::Task<Database::Result<bool>> Database::WriteRankScore(int rankID, int points, StepTrace* trace) {
  // Not a coroutine itself: the metadata is built at the call, and the task of AddScore is passed
  // straight on.
  return AddScore(RankLeaderboardID(rankID), points, BuildMetadata(rankID), trace);
}

Engine::Task<Database::Result<bool>> Database::UpdateLeaderboard(Mode gameMode, std::string groupID, int score) {
  const Self self(this);
  // Lives in this coroutine's frame, and the steps below write to it by pointer. That holds
  // because the chain is awaited to its end before the trace is moved out. A trace per run also
  // keeps overlapping runs from mixing their steps.
  StepTrace trace;
  // The total must not include the score yet, since the score is added below; a caller that had
  // already added it would have it counted twice.
  const int points = Items::Count(ItemType::PopularityPoint);
  if (gameMode == Mode::ZazirAvEzi) {
    const std::string board = CategoryLeaderboardID(groupID);
    if (board.empty()) {
      Engine::Log::Error("UpdateLeaderboard: the group {} has no leaderboard; {} not written", groupID, score);
      co_return false;
    }
    // Here the rank only fills the metadata. With 950 points and a score of 40, the category board
    // gets 40, not 990. An empty rank table does not stop the write; rank 0 is sent instead.
    const auto rankID = RankIDHolding(Saturating::Add(points, score));
    Engine::Task<Result<bool>> write = AddScore(board, score, BuildMetadata(rankID.value_or(0)), &trace);
    const Result<bool> written = co_await write;
    if (!self) co_return StoreGone();
    lastLeaderboardSteps_ = std::move(trace.runs);
    co_return written;
  }
  Engine::Task<Result<bool>> chain = UpdateRankLeaderboard(points, score, &trace);
  const Result<bool> updated = co_await chain;
  // If the store is gone, its error replaces the chain's result, even when the server steps
  // succeeded, because the trace can no longer be stored.
  if (!self) co_return StoreGone();
  lastLeaderboardSteps_ = std::move(trace.runs);
  co_return updated;
}

Engine::Task<void> Database::RecordLevelScore(Mode gameMode, std::string groupID, int score) {
  // The group is copied, not moved, because the log lines after the wait still need it. Those
  // lines use only this coroutine's own values, so no test of the store is needed.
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
    // A successful Result holding no list, which a caller can tell apart from a failed read.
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
    // The error is folded into none, so a caller cannot tell a failed read from a missing row;
    // only the log can.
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
  // The rename goes first because BuildMetadata takes the username from the account when the rows
  // are rewritten. A refused name ends the call before any row is changed.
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
  // On a first play this makes fourteen deletions and one write before the usual six writes. The
  // refresh at the end writes only zeros, so without the write in between the league row would
  // come back as 0.
  if (isFirstPlay) {
    Engine::Task<Result<bool>> clear = DeleteAllScores();
    const Result<bool> cleared = co_await clear;
    if (!cleared) {
      Engine::Log::Error("UpdateProfile: the old scores could not be deleted: {}", Describe(cleared.Error()));
      co_return false;
    }
    // A deletion can succeed while the store is destroyed during the same wait, so both are
    // checked before WriteRankScore uses the store.
    if (!cleared.Value() || !self) co_return false;
    // The deletion took the player off the league board too: the popularity goes back at once,
    // not at the next level end.
    Engine::Task<Result<bool>> restore = WriteRankScore(*rankID, Items::Count(ItemType::PopularityPoint), nullptr);
    const Result<bool> restored = co_await restore;
    if (!restored) {
      Engine::Log::Error("UpdateProfile: the popularity could not be written back: {}", Describe(restored.Error()));
      co_return false;
    }
    if (!restored.Value() || !self) co_return false;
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
