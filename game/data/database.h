#pragma once

#include "engine/event.h"
#include "engine/task.h"
#include "game/data/classes.h"
#include "game/data/enums.h"
#include "engine/singleton_behaviour.h"
#include "platform/game_server/types.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Fenra::GameMode {
class LevelDataGroup;
}

namespace Fenra::Database {

// The player data store: one long-lived component that answers the questions about the player's
// progress, ranks, avatars and prices, records every finished level and keeps the player's
// leaderboard rows in step with the popularity total.
//
// Level progress: the progress lists are LevelDataGroup components on nodes under the store's
// node; the store finds them and forwards level queries to them. A query whose group is missing
// logs an error naming the mode, the group and the key and gives none.
//
// Ranks and avatars: rankDatas and avatarDatas. Their first values are the authored tables
// (rankTablePath and avatarTablePath, JSON assets read through Engine::ResourceStore). On the
// first run each table is written to the saved preferences ("RankData", "AvatarData"); from then
// on the saved copy is the table and the authored one is not read again, so a new version's table
// never overrides what a player has saved (claimed rewards, unlocked avatars). A saved text that
// does not read as a non-empty JSON array of rows is kept under a backup key
// (<key> + PrefKeys::UnreadableSuffix + local time), logged, and replaced by the authored table.
//
// Leaderboards: nine rank-league boards "rank_0" .. "rank_8" (popularity totals) and five
// category boards (ZazirAvEzi scores), reached through GameServerManager. Every write carries the
// player's Metadata, built afresh from the saved preferences and the wallet.
//
// Main thread only. Single instance: the first store created becomes Instance(); a later one
// destroys its own node. The instance's node survives scene loads.
class Database : public SingletonBehaviour<Database, SingleInstanceRule::FirstWins> {
 public:
  using LevelData = Classes::LevelData;
  using LevelDataList = Classes::LevelDataList;
  using Mode = ::Enums::GameMode::GameMode;
  // A value, or the game-server error that prevented it (see GameServerManager).
  template <class T>
  using Result = Platform::GameServer::Result<T>;
  using LeaderboardRecords = std::vector<Classes::LeaderboardRecord>;

  static Database* Instance() { return instance; }

  // ---- Scene data ----------------------------------------------------------------------------
  // The authored first values of the rank and avatar tables (asset paths).
  std::string rankTablePath = "tables/ranks.json";
  std::string avatarTablePath = "tables/avatars.json";

  // The rank table in rank order (rank 0 first); a rank holds P when minScore <= P < maxScore.
  std::vector<Classes::RankData> rankDatas;
  // The avatar table.
  std::vector<Classes::AvatarData> avatarDatas;

  // Raised on every save of the rank table (the first-run write and every claim), before the
  // table is written.
  inline static Engine::Event<> onRankDataChanged;

  // ---- Level progress ------------------------------------------------------------------------

  // Among the LevelDataGroup components on active nodes under (and on) the store's node, in scene
  // order, the first whose gameMode and groupID (exact text) equal the given ones; null if none.
  GameMode::LevelDataGroup* GetLevelDataGroup(Mode gameMode, const std::string& groupID) const;

  // The group's record with that levelIndex (the record itself), or null. A missing group logs
  // "Level Data Not Found Game Mode : <mode> Group ID : <group> Level Index : <index>".
  std::shared_ptr<LevelData> GetLevelData(Mode gameMode, const std::string& groupID, int levelIndex) const;
  // The group's record with that levelID, or null. A missing group logs
  // "Level Data Not Found Game Mode : <mode> Group ID : <group> Level ID : <id>".
  std::shared_ptr<LevelData> GetLevelData(Mode gameMode, const std::string& groupID, const std::string& levelID) const;

  // The group's next level to play. Null, with an error logged, when no group matches.
  std::shared_ptr<LevelData> NextLevel(Mode gameMode, const std::string& groupID) const;

  // A copy of the group's first (last) record with the status, its levelIndex set to its position
  // in the list; null when there is none. A missing group logs
  // "Level Data Not Found Game Mode : <mode> Group ID : <group> Status : <status>".
  std::shared_ptr<LevelData> GetFirstLevelData(Mode gameMode, const std::string& groupID, ::Status status) const;
  std::shared_ptr<LevelData> GetLastLevelData(Mode gameMode, const std::string& groupID, ::Status status) const;

  // A new list holding the group's records (the records themselves: the caller may reorder or
  // shorten the list, not the group's). A missing group logs
  // "Level Datas Not Found Game Mode : <mode> Group ID : <group>" and gives none.
  std::optional<LevelDataList> GetLevelDatas(Mode gameMode, const std::string& groupID) const;
  // Copies of the DailyChallenge records the date covers (see LevelDataGroup). A missing
  // DailyChallenge group logs "Level Datas Not Found Game Mode : DailyChallenge Group ID : ".
  std::optional<LevelDataList> GetLevelDatas(const Classes::TimeData& timeData) const;

  // Records a played level, in this order:
  //  1. Main only: the level's "Perfect" count is added to the saved perfect total and to the
  //     wallet's pending PerfectAnswer amount.
  //  2. The leaderboard write of the level's "Point" count (UpdateLeaderboard) is started and runs
  //     on by itself; its result and failures are only logged. A record without a "Point" stat
  //     starts no write; it is logged as a warning, except for a DailyChallenge record, which carries
  //     no stats by design.
  //  3. The group's record takes over levelData and the whole list is saved on the device,
  //     whatever `save` says. This step never depends on the game server: it runs when the server
  //     is down, when the client is not installed and when the write of step 2 failed at once.
  // The saved preferences written by steps 1 and 3 reach the disk together, in one flush when the
  // call returns, so a crash keeps the level's record, the perfect total and the wallet's pending
  // amount all or none of them.
  // A missing group logs "Level Data Not Found Game Mode : <mode> Group ID : <group> Level Index :
  // <index>" and changes nothing.
  void UpdateLevelStatus(Mode gameMode, const std::string& groupID, const LevelData& levelData, bool save);

  // ---- Ranks, avatars, prices ----------------------------------------------------------------

  // Fills rankDatas from the saved "RankData", or writes the authored table there on the first
  // run (SaveRankData). Runs when the store is created. A band whose maxScore is not above its
  // minScore is refused with an error, so every rank of the table has a width.
  void InitializeRankData();
  // Raises onRankDataChanged, then writes the JSON of rankDatas to "RankData".
  void SaveRankData();
  // Fills avatarDatas from the saved "AvatarData", or writes the authored table there on the first
  // run. Runs when the store is created, after InitializeRankData.
  void InitializeAvatarData();
  // Writes the JSON of avatarDatas to "AvatarData" (no event).
  void SaveAvatarData();

  // The row at (position of the first rank holding point) + plusIndex, or at plusIndex when no
  // rank holds it, clamped to the last row. Null, with an error, only for an empty table.
  const Classes::RankData* GetRankData(int point, int plusIndex) const;
  // The first row with that rankID, or null.
  const Classes::RankData* GetRankData(int rankID) const;

  // Whether a reached rank still holds an unclaimed reward (with P the PopularityPoint count: the
  // ranks with minScore <= P, and those with minScore >= 1 and a non-zero bonusRewardPoint <= P;
  // a rank's bonus rewards count once P >= its bonusRewardPoint).
  bool HaveRankReward() const;
  // Marks every reward (bonus reward) of the rank taken and saves the table. The wallet is not
  // touched: the caller grants the items. An unknown rankID logs an error and changes nothing.
  void ClaimRankReward(int rankID);
  void ClaimRankBonusReward(int rankID);

  // The first row with that avatarIndex, or null.
  const Classes::AvatarData* GetAvatarData(int avatarIndex) const;
  // Sets both flags of the avatar and saves the whole table. An unknown index logs an error and
  // changes nothing.
  void UpdateAvatarData(int avatarIndex, bool isLocked, bool isHidden);

  // The price of a hint booster from its remote price text: price = the first number, tenPrice =
  // the third; type stays 0. Any other type logs "Consumable Price Not Found" and gives all 0; so
  // does a price text that does not read as three integers (with its own error line).
  Classes::ItemPrice GetConsumablePrice(ItemType type) const;

  // A price text: exactly three decimal 32-bit integers separated by "," (white space around each
  // allowed). Price and tenPrice are the first and third; none when the text is of another form.
  static std::optional<Classes::ItemPrice> ParseConsumablePrice(std::string_view text);

  // ---- Leaderboards and profile --------------------------------------------------------------

  static constexpr int RankBoardCount = 9;
  // The category boards, in the order in which UpdateAllTables writes and DeleteAllScores deletes.
  static constexpr std::array<std::string_view, 5> CategoryBoards = {"geography", "history", "science", "sports",
                                                                     "movies"};

  // "rank_" + rankID in decimal.
  static std::string RankLeaderboardID(int rankID);
  // The category board of a ZazirAvEzi group ("Science" -> "science", ...); empty for any other.
  static std::string CategoryLeaderboardID(const std::string& groupID);
  // The board of a leaderboard tab: Current -> the rank board of the rank holding the current
  // PopularityPoint count; History .. Geography -> their category boards; empty for other values.
  std::string GetLeaderboardID(LeaderboardTab leaderboardTab) const;

  // The player's metadata for a write, fields set in order: rankID (given), vip "0", username
  // (the game-server account's display name; empty without an account), avatarIndex (saved
  // SelectedAvatar), country (the saved language's name, e.g. "English"), perfectCount (saved).
  Classes::Metadata BuildMetadata(int rankID) const;

  // Writes a finished level's score. ZazirAvEzi: the score goes to the category board of groupID
  // only (an unknown group writes nothing and gives false). Other modes, with P the PopularityPoint
  // count and R the rank holding P + score:
  //   1. write P + score to the board of R;
  //   2. delete the player from the eight other rank boards, rank_0 to rank_8 in order;
  //   3. UpdateAllTables(R).
  // Writing first means that a failure at any step leaves the player on at least one rank board.
  // This relies on the rank boards keeping the best score (a write never lowers a row, and the
  // writes of 0 only refresh the metadata). Every step that gives false or an error is logged
  // with its board; false ends the chain with false, an error ends it with that error.
  Engine::Task<Result<bool>> UpdateLeaderboard(Mode gameMode, std::string groupID, int score);

  // The top rows of the tab's board; none without a usable game-server session, without a client
  // or for a tab without a board. A server or network failure is the result's error.
  Engine::Task<Result<std::optional<LeaderboardRecords>>> GetLeaderboardRecords(LeaderboardTab leaderboardTab);
  // The player's own row on the tab's board; none without a session, without a row, and (logged)
  // when the server or the network fails.
  Engine::Task<std::optional<Classes::LeaderboardRecord>> GetPlayerRecord(LeaderboardTab leaderboardTab);

  // Sends a new display name and rewrites the player's rows: false when the client is not active
  // or the name is refused; on a first play the player is first deleted from all fourteen boards
  // and the current PopularityPoint count is written back to the board of its rank (as a level
  // end writes it), so the player stays on the league board; then UpdateAllTables with that rank.
  // Server and network errors give false (logged).
  Engine::Task<bool> UpdateProfile(std::string username, bool isFirstPlay);

  // Writes 0 with fresh metadata (rankID given) to "rank_" + rankID and then to the five category
  // boards (CategoryBoards); false at the first false, an error at the first error.
  Engine::Task<Result<bool>> UpdateAllTables(int rankID);
  // Deletes the player's row on rank_0 .. rank_8, in order; false at the first false.
  Engine::Task<Result<bool>> DeleteRankScores();
  // The same over rank_0 .. rank_8 and then CategoryBoards.
  Engine::Task<Result<bool>> DeleteAllScores();

  // ---- Server step counts --------------------------------------------------------------------

  enum class ServerStep { Write, Delete };
  // Consecutive server steps of one kind: {Write, 1}, {Delete, 8}, {Write, 6}.
  using StepRuns = std::vector<std::pair<ServerStep, int>>;
  struct ServerStepCounts {
    std::uint64_t writes = 0;   // leaderboard writes started
    std::uint64_t deletes = 0;  // leaderboard deletions started
    std::uint64_t reads = 0;    // leaderboard reads started
    std::uint64_t usernameUpdates = 0;
  };
  // Every server step the store has started since it was created (or since the last reset).
  const ServerStepCounts& StepCounts() const { return stepCounts_; }
  // The steps of the UpdateLeaderboard that finished last (also when it ended with false or an error).
  const StepRuns& LastLeaderboardSteps() const { return lastLeaderboardSteps_; }
  void ResetStepCounts();

 protected:
  // The registered instance's start-up: its node survives scene loads; the tables are loaded.
  void OnSingletonAwake() override;

 private:
  // The step log of one UpdateLeaderboard, handed to its server steps.
  struct StepTrace {
    StepRuns runs;
    void Add(ServerStep step);
  };

  Engine::Task<Result<bool>> AddScore(std::string boardID, int score, Classes::Metadata metadata, StepTrace* trace);
  Engine::Task<Result<bool>> DeleteScore(std::string boardID, StepTrace* trace);
  Engine::Task<Result<bool>> UpdateAllTables(int rankID, StepTrace* trace);
  Engine::Task<Result<bool>> UpdateRankLeaderboard(int points, int score, StepTrace* trace);
  // Writes the popularity total to the board of the rank holding it, with that rank's metadata.
  Engine::Task<Result<bool>> WriteRankScore(int rankID, int points, StepTrace* trace);
  // Runs UpdateLeaderboard for UpdateLevelStatus and logs its outcome.
  Engine::Task<void> RecordLevelScore(Mode gameMode, std::string groupID, int score);

  // The claim behind ClaimRankReward and ClaimRankBonusReward: marks every reward of the rank's list
  // taken and saves the table; an unknown rankID logs "<operation>: no rank <id>" and changes nothing.
  void ClaimRankRewards(int rankID, Classes::RewardList Classes::RankData::*list, std::string_view operation);

  // The rank holding the points (GetRankData(point, 0)); none for an empty table.
  std::optional<int> RankIDHolding(int points) const;

  std::vector<Classes::RankData> AuthoredRankTable() const;
  std::vector<Classes::AvatarData> AuthoredAvatarTable() const;

  ServerStepCounts stepCounts_;
  StepRuns lastLeaderboardSteps_;
};

}  // namespace Fenra::Database
