/*
 * Checks how level records are looked up in groups and what happens when a finished level is
 * stored. UpdateLevelStatus first adds the level's perfects in Main mode, then starts the
 * leaderboard write, then saves the group's list without waiting for the server. The tests make
 * that order visible by holding the server's answers and by looking at the state when the save
 * runs. Others show that progress is kept when the server fails or is gone. One test opens a
 * second store on the same file to see that a finished level reaches the disk in a single commit.
 */
#include "tests/game/data/database_test_fixture.h"
#include "tests/support/temp_directory.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace DatabaseTests {
namespace {

using Fenra::PrefsHelper;
using Fenra::Classes::TimeData;
namespace Items = Fenra::Extensions::Database::ExtensionMethods;

class DatabaseLevelsTest : public DatabaseFixture {
 protected:
  std::string SavedList(Mode mode, const std::string& groupID) const {
    return PrefsHelper::GetGameModeLevelDatas(mode, groupID, "");
  }
  // Gives none when the saved text isn't a readable list. Such a read also logs an error, which
  // matters in tests that count errors.
  std::optional<LevelDataList> SavedRecords(Mode mode, const std::string& groupID) const {
    return Fenra::Classes::ParseJsonText<LevelDataList>(SavedList(mode, groupID));
  }
};

TEST_F(DatabaseLevelsTest, QueriesOfAMissingGroupLogTheirExactMessageAndGiveNone) {
  // The first argument is only a name: this group is called "Science" but has the group ID
  // "History", so a query for "Science" must still find nothing.
  AddGroup("Science", Mode::ZazirAvEzi, "History", {Record("a", 0, Status::Closed)});
  struct Case {
    std::function<bool()> query;  // true when the answer is none
    std::string message;
  };
  // An empty group ID leaves two spaces in a row in the expected messages. The daily query takes a
  // date and no mode, yet its message names DailyChallenge.
  const Case cases[] = {
      {[this] { return database_->GetLevelData(Mode::ZazirAvEzi, "Science", 3) == nullptr; },
       "Level Data Not Found Game Mode : ZazirAvEzi Group ID : Science Level Index : 3"},
      {[this] { return database_->GetLevelData(Mode::Main, "", std::string("level-7")) == nullptr; },
       "Level Data Not Found Game Mode : Main Group ID :  Level ID : level-7"},
      {[this] { return database_->GetFirstLevelData(Mode::FastFame, "", Status::Closed) == nullptr; },
       "Level Data Not Found Game Mode : FastFame Group ID :  Status : Closed"},
      {[this] { return database_->GetLastLevelData(Mode::ZazirAvEzi, "Movies", Status::Completed) == nullptr; },
       "Level Data Not Found Game Mode : ZazirAvEzi Group ID : Movies Status : Completed"},
      {[this] { return database_->NextLevel(Mode::ZazirAvEzi, "Sports") == nullptr; },
       "Level Data Not Found Game Mode : ZazirAvEzi Group ID : Sports Next Level"},
      {[this] { return !database_->GetLevelDatas(Mode::Main, "").has_value(); },
       "Level Datas Not Found Game Mode : Main Group ID : "},
      {[this] { return !database_->GetLevelDatas(TimeData{2024, 1, 0}).has_value(); },
       "Level Datas Not Found Game Mode : DailyChallenge Group ID : "},
  };
  for (const Case& c : cases) {
    log_.Clear();
    EXPECT_TRUE(c.query()) << c.message;
    // Comparing the whole list of errors also proves that nothing else was logged; this relies on
    // clearing the log before the query.
    EXPECT_EQ(log_.Errors(), std::vector<std::string>{c.message});
  }
}

TEST_F(DatabaseLevelsTest, QueriesGoToTheMatchingGroup) {
  FixedGroup* main = AddGroup("Main", Mode::Main, "",
                              {Record("m0", 0, Status::Completed), Record("m1", 1, Status::Completed),
                               Record("m2", 2, Status::Closed), Record("m3", 3, Status::Closed)});
  FixedGroup* daily = AddGroup("Daily", Mode::DailyChallenge, "",
                               {Record("2024/1/5", 0, Status::Closed), Record("2024/2/3", 1, Status::Closed)});

  // A query by index or by ID returns the group's own record, so a change made through it would
  // reach the group. The first-by-status query below returns a separate record with the same ID.
  EXPECT_EQ(database_->GetLevelData(Mode::Main, "", 1), main->initialRecords[1]);
  EXPECT_EQ(database_->GetLevelData(Mode::Main, "", std::string("m3")), main->initialRecords[3]);
  // An index beyond the end of an existing group gives null without an error line, as the count at
  // the end of the test confirms. Only a missing group is logged.
  EXPECT_EQ(database_->GetLevelData(Mode::Main, "", 9), nullptr);

  const auto first = database_->GetFirstLevelData(Mode::Main, "", Status::Closed);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->levelID, "m2");
  EXPECT_NE(first, main->initialRecords[2]);
  const auto last = database_->GetLastLevelData(Mode::Main, "", Status::Completed);
  ASSERT_NE(last, nullptr);
  EXPECT_EQ(last->levelID, "m1");

  // The date picks year and month: 2024/1/5 is in the answer, 2024/2/3 is not. The record is a
  // copy here too.
  const auto january = database_->GetLevelDatas(TimeData{2024, 1, 0});
  ASSERT_TRUE(january.has_value());
  ASSERT_EQ(january->size(), 1u);
  EXPECT_EQ((*january)[0]->levelID, "2024/1/5");
  EXPECT_NE((*january)[0], daily->initialRecords[0]);
  EXPECT_EQ(log_.CountErrors(), 0);
}

TEST_F(DatabaseLevelsTest, TheListOfAGroupMayBeReorderedAndShortenedByTheCaller) {
  FixedGroup* main = AddGroup("Main", Mode::Main, "",
                              {Record("m0", 0, Status::Completed), Record("m1", 1, Status::Closed),
                               Record("m2", 2, Status::Closed)});
  auto list = database_->GetLevelDatas(Mode::Main, "");
  ASSERT_TRUE(list.has_value());
  ASSERT_EQ(list->size(), 3u);
  // The list is the caller's own, but its entries still point to the group's records. Reordering
  // or shortening it leaves the group alone, whereas editing an entry would not.
  EXPECT_EQ((*list)[2], main->initialRecords[2]);
  std::swap((*list)[0], (*list)[2]);
  list->pop_back();
  ASSERT_EQ(main->levelDatas.size(), 3u);
  EXPECT_EQ(main->levelDatas[0]->levelID, "m0");
  EXPECT_EQ(main->levelDatas[2]->levelID, "m2");
}

TEST_F(DatabaseLevelsTest, AMainLevelAddsItsPerfectsThenStartsTheWriteThenSavesItsList) {
  LogIn();
  FixedGroup* main = AddGroup("Main", Mode::Main, "", {Record("m0", 0, Status::Closed), Record("m1", 1, Status::Locked)});
  PrefsHelper::SetPerfectCount(10);
  Items::AddCache(ItemType::PerfectAnswer, 2);
  Items::SetCount(ItemType::PopularityPoint, 90);

  // -1 stands for a save that never ran, which a count of 0 could not be told apart from.
  int writesAtSave = -1;
  main->onSave = [this, &writesAtSave] { writesAtSave = fake_.CallCount("WriteLeaderboardRecord"); };

  // Hold every server call, so the state at the first write shows what ran before it.
  fake_.SetMode(TestSupport::FakeGameServerClient::Mode::Deferred);
  const auto played = Record("m0", 0, Status::Completed, {{"Perfect", 4}, {"Point", 120}});
  database_->UpdateLevelStatus(Mode::Main, "", *played, true);

  ASSERT_EQ(fake_.PendingCount(), 1u);
  // Worked out from the held call: its arguments were recorded when it was made.
  const auto writes = fake_.CallsOf("WriteLeaderboardRecord");
  ASSERT_EQ(writes.size(), 1u);
  EXPECT_EQ(writes[0].args["leaderboardId"], "rank_1");
  // 90 saved popularity plus the 120 points of the level gives 210, which lies in rank 1.
  EXPECT_EQ(writes[0].args["score"], 210);
  const auto metadata = nlohmann::json::parse(writes[0].args["metadata"].get<std::string>());
  // The metadata already carries the new perfect total: step 1 ran before the write began.
  EXPECT_EQ(metadata["perfectCount"], 14);
  // Both counters grow by the level's 4 perfects: the total from 10 to 14, the pending answers
  // from 2 to 6.
  EXPECT_EQ(PrefsHelper::PerfectCount(), 14);
  EXPECT_EQ(Items::CacheCount(ItemType::PerfectAnswer), 6);
  // The save comes after the write has started and does not wait for its answer.
  EXPECT_EQ(writesAtSave, 1);
  const auto saved = SavedRecords(Mode::Main, "");
  ASSERT_TRUE(saved.has_value());
  EXPECT_EQ((*saved)[0]->status, Status::Completed);
  EXPECT_EQ(main->levelDatas[0]->status, Status::Completed);
  // Popularity itself is left to the level-end screen.
  EXPECT_EQ(Items::Count(ItemType::PopularityPoint), 90);

  // Each round answers the held calls, then runs frames so that the chain can send its next one.
  // The loop ends when a round finds nothing left to answer.
  fake_.SetMode(TestSupport::FakeGameServerClient::Mode::Immediate);
  while (fake_.CompleteAll() > 0) host_.Frames(2);
  host_.Frames(2);
  // One rank write, eight deletions and six refresh writes.
  EXPECT_EQ(BoardCalls().size(), 15u);
  EXPECT_EQ(log_.CountErrors(), 0);
}

TEST_F(DatabaseLevelsTest, AWriteThatFailsAtOnceDoesNotStopTheSave) {
  LogIn();
  AddGroup("Main", Mode::Main, "", {Record("m0", 0, Status::Closed)});
  // A board that refuses the first write makes the chain end at once, inside UpdateLevelStatus;
  // the list must still be saved after it.
  fake_.FailNext("WriteLeaderboardRecord", TestSupport::FakeGameServerClient::ServerError(404, 5));
  const auto played = Record("m0", 0, Status::Completed, {{"Perfect", 1}, {"Point", 30}});
  database_->UpdateLevelStatus(Mode::Main, "", *played, false);

  EXPECT_EQ(fake_.CallCount("WriteLeaderboardRecord"), 1);
  EXPECT_EQ(fake_.CallCount("DeleteLeaderboardRecord"), 0);
  const auto saved = SavedRecords(Mode::Main, "");
  ASSERT_TRUE(saved.has_value());
  EXPECT_EQ((*saved)[0]->status, Status::Completed);
  // The two spaces after Main come from the empty group ID.
  EXPECT_TRUE(log_.Contains("UpdateLevelStatus: the leaderboard write of 30 for Main  failed", Engine::LogLevel::Error));
}

TEST_F(DatabaseLevelsTest, OtherModesLeaveThePerfectCountsAlone) {
  LogIn();
  AddGroup("FastFame", Mode::FastFame, "", {Record("f0", 0, Status::Closed)});
  AddGroup("Movies", Mode::ZazirAvEzi, "Movies", {Record("z0", 0, Status::Closed)});
  PrefsHelper::SetPerfectCount(3);
  Items::AddCache(ItemType::PerfectAnswer, 1);

  // A FastFame record even carrying a Perfect stat does not count it.
  database_->UpdateLevelStatus(Mode::FastFame, "", *Record("f0", 0, Status::Completed, {{"Perfect", 5}, {"Point", 40}}),
                               true);
  database_->UpdateLevelStatus(Mode::ZazirAvEzi, "Movies", *Record("z0", 0, Status::Completed, {{"Point", 60}}), true);
  host_.Frames(2);

  // The FastFame record carries five perfects, yet both counters stay where they were set: the
  // mode decides, not the presence of the stat.
  EXPECT_EQ(PrefsHelper::PerfectCount(), 3);
  EXPECT_EQ(Items::CacheCount(ItemType::PerfectAnswer), 1);
  EXPECT_EQ((*SavedRecords(Mode::FastFame, ""))[0]->status, Status::Completed);
  EXPECT_EQ((*SavedRecords(Mode::ZazirAvEzi, "Movies"))[0]->status, Status::Completed);
  // FastFame writes its rank board and six refresh rows, the Movies level only its category board.
  EXPECT_EQ(fake_.CallCount("WriteLeaderboardRecord"), 7 + 1);
}

TEST_F(DatabaseLevelsTest, SaveFalseStillSavesTheList) {
  FixedGroup* fastFame = AddGroup("FastFame", Mode::FastFame, "", {Record("f0", 0, Status::Closed), Record("f1", 1, Status::Locked)});
  // The second record is updated, not the first, which shows that the record is placed by its
  // index and the list keeps its length.
  database_->UpdateLevelStatus(Mode::FastFame, "", *Record("f1", 1, Status::Completed, {{"Point", 10}}), false);
  const auto saved = SavedRecords(Mode::FastFame, "");
  ASSERT_TRUE(saved.has_value());
  ASSERT_EQ(saved->size(), 2u);
  EXPECT_EQ((*saved)[1]->status, Status::Completed);
  // The saved text must equal the group's whole list in memory, so the untouched record is written
  // along with the changed one.
  EXPECT_EQ(SavedList(Mode::FastFame, ""), Fenra::Classes::ToJsonText(fastFame->levelDatas));
}

TEST_F(DatabaseLevelsTest, ProgressIsSavedOnTheDeviceWhileTheServerIsDown) {
  LogIn();
  AddGroup("Main", Mode::Main, "", {Record("m0", 0, Status::Closed), Record("m1", 1, Status::Closed)});
  const auto down = TestSupport::FakeGameServerClient::TransportError("connection refused");
  // The 100 repeats are more than two updates can use up, so no write or deletion gets through
  // during the test.
  fake_.FailNext("WriteLeaderboardRecord", down, 100);
  fake_.FailNext("DeleteLeaderboardRecord", down, 100);

  database_->UpdateLevelStatus(Mode::Main, "", *Record("m0", 0, Status::Completed, {{"Perfect", 2}, {"Point", 50}}), true);
  database_->UpdateLevelStatus(Mode::Main, "", *Record("m1", 1, Status::Completed, {{"Perfect", 3}, {"Point", 70}}), true);
  host_.Frames(2);

  const auto saved = SavedRecords(Mode::Main, "");
  ASSERT_TRUE(saved.has_value());
  EXPECT_EQ((*saved)[0]->status, Status::Completed);
  EXPECT_EQ((*saved)[1]->status, Status::Completed);
  // 2 and 3 perfects add up over the two levels. A failed upload takes nothing back from the
  // counts already made.
  EXPECT_EQ(PrefsHelper::PerfectCount(), 5);
  EXPECT_EQ(Items::CacheCount(ItemType::PerfectAnswer), 5);
  EXPECT_TRUE(log_.Contains("network failure (connection refused)", Engine::LogLevel::Error));
}

TEST_F(DatabaseLevelsTest, ProgressIsSavedWithoutAnyGameServer) {
  // Here the server component itself is gone, not just failing, so the update has nothing to start
  // a write on and must still reach the save.
  Engine::Destroy(server_->GetNode());
  host_.Frame();
  AddGroup("Main", Mode::Main, "", {Record("m0", 0, Status::Closed)});
  database_->UpdateLevelStatus(Mode::Main, "", *Record("m0", 0, Status::Completed, {{"Perfect", 1}, {"Point", 5}}), true);
  EXPECT_EQ((*SavedRecords(Mode::Main, ""))[0]->status, Status::Completed);
  EXPECT_EQ(fake_.ServerCallCount(), 0);
}

TEST_F(DatabaseLevelsTest, ARecordWithoutPointIsStoredWithoutALeaderboardWrite) {
  LogIn();
  AddGroup("Daily", Mode::DailyChallenge, "", {Record("2024/1/5", 0, Status::Closed)});
  // Without a Point stat there is no score to send, so no call is made even though the player is
  // logged in.
  database_->UpdateLevelStatus(Mode::DailyChallenge, "", *Record("2024/1/5", 0, Status::Completed), true);
  EXPECT_EQ(fake_.ServerCallCount(), 0);
  EXPECT_EQ((*SavedRecords(Mode::DailyChallenge, ""))[0]->status, Status::Completed);
}

// What the next start would find on the disk after a crash: a second store opened on the file.
struct DiskState {
  int perfectCount = 0;
  int pendingPerfectAnswers = 0;
  std::optional<Status> levelStatus;  // none while the list is not on the disk
};

// Swaps the current store for one opened on the file, reads through the usual helpers, then swaps
// back. It sees only what was flushed, not changes that the other store still holds in memory.
DiskState ReadDisk(const std::filesystem::path& file, Mode mode, const std::string& groupID) {
  const auto disk = Engine::PrefsStore::Open(file);
  Engine::PrefsStore* const previous = Engine::PrefsStore::SetCurrent(disk.get());
  DiskState state;
  state.perfectCount = PrefsHelper::PerfectCount();
  // value_or returns a vector of its own, which the loop keeps alive to its end. A store without a
  // wallet gives an empty one, and the pending count stays 0.
  for (const auto& item : PrefsHelper::Wallet().value_or(std::vector<Fenra::Classes::WalletItem>{})) {
    if (item.type == ItemType::PerfectAnswer) state.pendingPerfectAnswers = item.cacheValue;
  }
  const auto list = Fenra::Classes::ParseJsonText<LevelDataList>(PrefsHelper::GetGameModeLevelDatas(mode, groupID, ""));
  // A missing list, an empty list and a null first entry all leave the status unset.
  if (list && !list->empty() && (*list)[0]) state.levelStatus = (*list)[0]->status;
  // Must run before the local store is released at the end of the function, or the current pointer
  // would refer to a store that is gone.
  Engine::PrefsStore::SetCurrent(previous);
  return state;
}

TEST_F(DatabaseLevelsTest, AFinishedLevelReachesTheDiskInOneFlushWithThePerfectTotalAndThePendingPerfectAnswers) {
  LogIn();
  AddGroup("Main", Mode::Main, "", {Record("l0", 0, Status::Closed)});
  AddGroup("Movies", Mode::ZazirAvEzi, "Movies", {Record("l0", 0, Status::Closed)});
  struct Case {
    Mode mode;
    std::string groupID;
    int perfectCount;  // on the disk afterwards, from 10
    int pending;       // from 2
  };
  // Main counts the level's 4 perfects, 10 to 14 and 2 to 6. The Movies level carries the same
  // stat but must leave both numbers as they were.
  const Case cases[] = {{Mode::Main, "", 14, 6}, {Mode::ZazirAvEzi, "Movies", 10, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(Enums::GameMode::ToString(c.mode));
    TestSupport::TempDirectory dir("level-flush");
    const auto file = dir / "prefs.sqlite";
    const auto store = Engine::PrefsStore::Open(file);
    ASSERT_TRUE(store->Persistent());
    Engine::PrefsStore::SetCurrent(store.get());
    // Drops the wallet loaded under the previous store, so that the counts below start from the
    // new, empty file.
    Fenra::Database::Wallet::Wallet::Unload();
    PrefsHelper::SetPerfectCount(10);
    Items::AddCache(ItemType::PerfectAnswer, 2);
    // Puts the starting state on the disk, so the commit counted below can only come from the
    // level update.
    ASSERT_TRUE(store->Flush());
    const DiskState before = ReadDisk(file, c.mode, c.groupID);
    EXPECT_EQ(before.perfectCount, 10);
    EXPECT_EQ(before.pendingPerfectAnswers, 2);
    EXPECT_FALSE(before.levelStatus.has_value());
    const std::uint64_t commits = store->CommitCount();

    database_->UpdateLevelStatus(c.mode, c.groupID, *Record("l0", 0, Status::Completed, {{"Perfect", 4}, {"Point", 20}}),
                                 false);

    // One flush point only: the disk held the state before and holds the state after, never a
    // perfect total counted with the level still closed.
    EXPECT_EQ(store->CommitCount(), commits + 1);
    const DiskState after = ReadDisk(file, c.mode, c.groupID);
    EXPECT_EQ(after.perfectCount, c.perfectCount);
    EXPECT_EQ(after.pendingPerfectAnswers, c.pending);
    EXPECT_EQ(after.levelStatus, Status::Completed);

    // Lets the leaderboard chain finish while this store is still current.
    host_.Frames(2);
    Fenra::Database::Wallet::Wallet::Unload();
    // The fixture's store has to be current again before this round's store and directory are
    // destroyed at the end of the loop body.
    Engine::PrefsStore::SetCurrent(&store_);
  }
}

TEST_F(DatabaseLevelsTest, ALevelOfAMissingGroupChangesNothing) {
  LogIn();
  PrefsHelper::SetPerfectCount(3);
  // The lookup of the group comes before any change, so a level that can't be stored must not
  // count its perfects or send its points.
  database_->UpdateLevelStatus(Mode::Main, "", *Record("m0", 0, Status::Completed, {{"Perfect", 2}, {"Point", 50}}), true);
  EXPECT_EQ(PrefsHelper::PerfectCount(), 3);
  EXPECT_EQ(Items::CacheCount(ItemType::PerfectAnswer), 0);
  EXPECT_EQ(fake_.ServerCallCount(), 0);
  // Text for a group that has never been saved; it shows that no list was written for the missing
  // group.
  EXPECT_EQ(SavedList(Mode::Main, ""), "-");
  EXPECT_EQ(log_.Errors(), std::vector<std::string>{"Level Data Not Found Game Mode : Main Group ID :  Level Index : 0"});
}

}  // namespace
}  // namespace DatabaseTests
