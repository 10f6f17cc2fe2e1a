/*
 * Checks which leaderboard calls the database sends, in which order, and what remains on the
 * boards when one of them fails. A fake server client records the calls, answers at once or holds
 * them, and can be told to fail the next call of a given kind. An update writes the new rank board
 * first, then deletes the player's rows on the other rank boards, then rewrites the current rows
 * with a score of 0. Expected ranks follow from the saved popularity plus the points of the level.
 * Tests run frames until the chain of calls has ended, then compare the recorded calls with the
 * stored rows.
 */
#include "tests/game/data/database_test_fixture.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace DatabaseTests {
namespace {

using Fenra::PrefsHelper;
using Fenra::Database::Database;
using Fake = TestSupport::FakeGameServerClient;
using Step = Database::ServerStep;
namespace Items = Fenra::Extensions::Database::ExtensionMethods;

// The six writes that end an update for a player in rank 1. A score of 0 renews the row's metadata
// without lowering the stored score: a row at 130 is still at 130 afterwards.
const std::vector<std::string> kRefreshOfRank1 = {"write rank_1 0",  "write geography 0", "write history 0",
                                                  "write science 0", "write sports 0",    "write movies 0"};

class DatabaseLeaderboardTest : public DatabaseFixture {
 protected:
  void SetUp() override {
    LogIn();
    PrefsHelper::SetPerfectCount(14);
    // 90 lies in rank 0 and close to the next rank, so a level worth 40 points gives 130 and moves
    // the player to rank 1.
    Items::SetCount(ItemType::PopularityPoint, 90);
    // Logging in makes calls and may log. Both records are cleared so that tests can expect exact
    // call lists and a server call count of 0.
    fake_.ClearCalls();
    log_.Clear();
  }

  // Runs every held call one at a time; before each release, `beforeRelease` sees the held call's
  // position (0 for the first) and may script its answer.
  void ReleaseHeld(const std::function<void(int, const Fake::Call&)>& beforeRelease) {
    for (int position = 0; fake_.PendingCount() > 0; ++position) {
      beforeRelease(position, fake_.Calls().back());
      fake_.CompleteNext();
      host_.Frames(2);
    }
  }

  // The first list is taken by value because it is extended and returned as the result.
  std::vector<std::string> Concat(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  }

  std::vector<std::string> WriteMetadataTexts() const {
    std::vector<std::string> texts;
    for (const auto& call : fake_.CallsOf("WriteLeaderboardRecord")) texts.push_back(call.args["metadata"]);
    return texts;
  }
};

TEST_F(DatabaseLeaderboardTest, MetadataIsBuiltFromTheSavedDataAndSentAsExactJson) {
  // The rank comes from the argument: 3 appears in the text although the saved popularity of 90
  // lies in rank 0.
  const auto metadata = database_->BuildMetadata(3);
  const std::string expected =
      R"({"username":"Ayla","country":"Turkish","avatarIndex":"7","vip":"0","rankID":3,"perfectCount":14})";
  EXPECT_EQ(Fenra::Classes::ToJsonText(metadata), expected);

  auto write = database_->UpdateLeaderboard(Mode::ZazirAvEzi, "History", 200);
  ASSERT_TRUE(Finish(write).Ok());
  // 90 + 200 popularity lies in rank 2.
  EXPECT_EQ(WriteMetadataTexts(),
            std::vector<std::string>{
                R"({"username":"Ayla","country":"Turkish","avatarIndex":"7","vip":"0","rankID":2,"perfectCount":14})"});
}

TEST_F(DatabaseLeaderboardTest, BoardsFollowTheTabTheRankAndTheGroup) {
  // 260 lies in rank 2, so the Current tab must follow the saved popularity to rank_2.
  Items::SetCount(ItemType::PopularityPoint, 260);
  const std::pair<LeaderboardTab, const char*> tabs[] = {
      {LeaderboardTab::Current, "rank_2"},  {LeaderboardTab::History, "history"}, {LeaderboardTab::Science, "science"},
      {LeaderboardTab::Movies, "movies"},   {LeaderboardTab::Sports, "sports"},   {LeaderboardTab::Geography, "geography"},
      {static_cast<LeaderboardTab>(6), ""},
  };
  for (const auto& [tab, board] : tabs) EXPECT_EQ(database_->GetLeaderboardID(tab), board) << static_cast<int>(tab);
  // Group names are matched with their capital letter: "Science" finds a board, "science" gives an
  // empty name.
  const std::pair<const char*, const char*> groups[] = {{"Science", "science"}, {"Sports", "sports"},
                                                        {"Movies", "movies"},   {"History", "history"},
                                                        {"Geography", "geography"}, {"science", ""},
                                                        {"", ""}};
  for (const auto& [group, board] : groups) EXPECT_EQ(Database::CategoryLeaderboardID(group), board) << group;
  EXPECT_EQ(Database::RankLeaderboardID(8), "rank_8");
}

TEST_F(DatabaseLeaderboardTest, ALevelWritesTheNewRankBoardFirstThenLeavesTheOthersThenRefreshes) {
  // Puts the player on the old board first, so that the later check for a missing row proves a
  // real deletion.
  fake_.PutLeaderboardRecord("rank_0", UserId(), 90);
  auto update = database_->UpdateLeaderboard(Mode::Main, "", 40);
  const auto result = Finish(update);
  ASSERT_TRUE(result.Ok());
  EXPECT_TRUE(result.Value());

  // 90 saved plus 40 from the level gives 130, which is written as the new total. The deletions
  // then skip rank_1 itself.
  std::vector<std::string> expected = {"write rank_1 130"};
  for (const char* board : {"rank_0", "rank_2", "rank_3", "rank_4", "rank_5", "rank_6", "rank_7", "rank_8"}) {
    expected.push_back(std::string("delete ") + board);
  }
  EXPECT_EQ(BoardCalls(), Concat(expected, kRefreshOfRank1));
  // The refresh must use the rank reached by this update, 1, and not rank 0, where the popularity
  // of 90 set by the fixture lies.
  for (const std::string& text : WriteMetadataTexts()) EXPECT_EQ(nlohmann::json::parse(text)["rankID"], 1) << text;

  EXPECT_FALSE(fake_.FindRecord("rank_0", UserId()).has_value());
  ASSERT_TRUE(fake_.FindRecord("rank_1", UserId()).has_value());
  EXPECT_EQ(fake_.FindRecord("rank_1", UserId())->score, 130);

  // Runs of equal steps are merged: one write, eight deletions, then six refresh writes, which
  // makes seven writes in total.
  const Database::StepRuns steps = {{Step::Write, 1}, {Step::Delete, 8}, {Step::Write, 6}};
  EXPECT_EQ(database_->LastLeaderboardSteps(), steps);
  EXPECT_EQ(database_->StepCounts().writes, 7u);
  EXPECT_EQ(database_->StepCounts().deletes, 8u);
  EXPECT_EQ(log_.CountErrors(), 0);
}

TEST_F(DatabaseLeaderboardTest, AZazirAvEziLevelWritesOnlyItsCategoryBoard) {
  // A category board gets the points of the level alone, 60, without the 90 popularity, and
  // neither deletions nor a refresh follow.
  auto update = database_->UpdateLeaderboard(Mode::ZazirAvEzi, "Movies", 60);
  EXPECT_TRUE(Finish(update).Value());
  EXPECT_EQ(BoardCalls(), std::vector<std::string>{"write movies 60"});
  const Database::StepRuns steps = {{Step::Write, 1}};
  EXPECT_EQ(database_->LastLeaderboardSteps(), steps);

  auto unknown = database_->UpdateLeaderboard(Mode::ZazirAvEzi, "Poetry", 60);
  // An unknown group is not a server error: the result is Ok with the value false, and the write
  // count stays at the one from the first update.
  const auto result = Finish(unknown);
  ASSERT_TRUE(result.Ok());
  EXPECT_FALSE(result.Value());
  EXPECT_EQ(fake_.CallCount("WriteLeaderboardRecord"), 1);
  EXPECT_TRUE(log_.Contains("the group Poetry has no leaderboard", Engine::LogLevel::Error));
}

TEST_F(DatabaseLeaderboardTest, AFailedFirstWriteLeavesThePlayerOnTheOldBoard) {
  fake_.PutLeaderboardRecord("rank_0", UserId(), 90);
  // The write to the new board comes before any deletion, so when it fails the row on rank_0 is
  // still there with its 90 points.
  fake_.FailNext("WriteLeaderboardRecord", Fake::ServerError(500, 13));
  auto update = database_->UpdateLeaderboard(Mode::Main, "", 40);
  const auto result = Finish(update);
  ASSERT_FALSE(result.Ok());
  EXPECT_EQ(result.Error().httpStatus, 500);

  EXPECT_EQ(BoardCalls(), std::vector<std::string>{"write rank_1 130"});
  ASSERT_TRUE(fake_.FindRecord("rank_0", UserId()).has_value());
  EXPECT_EQ(fake_.FindRecord("rank_0", UserId())->score, 90);
  EXPECT_TRUE(log_.Contains("AddScore: the write of 130 to rank_1 failed: HTTP 500 code 13", Engine::LogLevel::Error));
}

TEST_F(DatabaseLeaderboardTest, AFailureAmongTheDeletionsKeepsThePlayerOnTheNewBoard) {
  // Holding the calls makes it possible to fail one deletion in the middle; FailNext during
  // immediate answers would hit the first one.
  fake_.SetMode(Fake::Mode::Deferred);
  auto update = database_->UpdateLeaderboard(Mode::Main, "", 40);
  ReleaseHeld([this](int position, const Fake::Call& call) {
    // The write, then rank_0, rank_2, rank_3: the fourth deletion (rank_4) is lost.
    if (position == 4) {
      EXPECT_EQ(call.args["leaderboardId"], "rank_4");
      fake_.FailNext("DeleteLeaderboardRecord", Fake::TransportError("connection reset"));
    }
  });
  ASSERT_TRUE(update.IsCompleted());
  const auto result = update.Get();
  ASSERT_FALSE(result.Ok());
  EXPECT_TRUE(result.Error().IsTransport());

  EXPECT_EQ(BoardCalls(), (std::vector<std::string>{"write rank_1 130", "delete rank_0", "delete rank_2", "delete rank_3",
                                                    "delete rank_4"}));
  ASSERT_TRUE(fake_.FindRecord("rank_1", UserId()).has_value());
  EXPECT_EQ(fake_.FindRecord("rank_1", UserId())->score, 130);
  EXPECT_TRUE(log_.Contains("DeleteScore: the deletion on rank_4 failed: network failure (connection reset)",
                            Engine::LogLevel::Error));
  // The failed deletion is counted as a run step, so the total is 4. No second run of writes
  // appears because the chain ends before the refresh.
  const Database::StepRuns steps = {{Step::Write, 1}, {Step::Delete, 4}};
  EXPECT_EQ(database_->LastLeaderboardSteps(), steps);
}

TEST_F(DatabaseLeaderboardTest, WithoutASessionNothingIsSentAndTheAnswerIsFalse) {
  // The two answers differ: the update gives Ok with false, the listing gives Ok with an empty
  // optional, so callers can tell this from a server error.
  server_->SetClientActive(false);
  auto update = database_->UpdateLeaderboard(Mode::Main, "", 40);
  const auto result = Finish(update);
  ASSERT_TRUE(result.Ok());
  EXPECT_FALSE(result.Value());
  auto records = database_->GetLeaderboardRecords(LeaderboardTab::History);
  const auto listed = Finish(records);
  ASSERT_TRUE(listed.Ok());
  EXPECT_FALSE(listed.Value().has_value());
  EXPECT_EQ(fake_.ServerCallCount(), 0);
}

TEST_F(DatabaseLeaderboardTest, AScoreOfZeroPlacesANewPlayerOnTheRankBoardAndEveryCategoryBoard) {
  // Even with 0 points the first write carries the full popularity, 90 + 0. The category rows come
  // from the refresh, whose writes of 0 create rows that don't exist yet.
  auto update = database_->UpdateLeaderboard(Mode::Main, "", 0);
  EXPECT_TRUE(Finish(update).Value());
  for (const char* board : {"rank_0", "geography", "history", "science", "sports", "movies"}) {
    EXPECT_TRUE(fake_.FindRecord(board, UserId()).has_value()) << board;
  }
  EXPECT_EQ(fake_.FindRecord("rank_0", UserId())->score, 90);
}

TEST_F(DatabaseLeaderboardTest, RecordsAreReadFromTheTabsBoard) {
  Items::SetCount(ItemType::PopularityPoint, 260);
  const auto other = fake_.AddAccount("other-device-0001");
  // 400 points against the player's 260 put the other account in first place, and its metadata
  // lets the test see that rows arrive already converted.
  fake_.PutLeaderboardRecord("rank_2", other.userId, 400,
                             R"({"username":"Deniz","country":"English","avatarIndex":"3","vip":"0","rankID":2,"perfectCount":5})");
  fake_.PutLeaderboardRecord("rank_2", UserId(), 260);

  auto records = database_->GetLeaderboardRecords(LeaderboardTab::Current);
  const auto listed = Finish(records);
  ASSERT_TRUE(listed.Ok());
  ASSERT_TRUE(listed.Value().has_value());
  ASSERT_EQ(listed.Value()->size(), 2u);
  EXPECT_EQ((*listed.Value())[0].meta.username, "Deniz");
  EXPECT_EQ((*listed.Value())[0].rank, 1);
  EXPECT_TRUE((*listed.Value())[1].isPlayer);
  EXPECT_EQ(fake_.CallsOf("ListLeaderboardRecords")[0].args["leaderboardId"], "rank_2");

  // A failed listing hands the error to the caller, unlike GetPlayerRecord, which turns it into
  // none.
  fake_.FailNext("ListLeaderboardRecords", Fake::ServerError(500, 13));
  auto failing = database_->GetLeaderboardRecords(LeaderboardTab::Science);
  const auto failed = Finish(failing);
  ASSERT_FALSE(failed.Ok());
  EXPECT_EQ(failed.Error().httpStatus, 500);
}

TEST_F(DatabaseLeaderboardTest, PlayerRecordIsNoneWithoutARowAndOnServerOrNetworkErrors) {
  fake_.PutLeaderboardRecord("sports", UserId(), 75);
  auto own = database_->GetPlayerRecord(LeaderboardTab::Sports);
  const auto record = Finish(own);
  ASSERT_TRUE(record.has_value());
  EXPECT_EQ(record->score, 75);
  EXPECT_EQ(fake_.CallsOf("ListLeaderboardRecordsAroundOwner")[0].args["leaderboardId"], "sports");

  auto missing = database_->GetPlayerRecord(LeaderboardTab::Movies);
  EXPECT_FALSE(Finish(missing).has_value());
  // Having no row is a normal answer and must not be logged; only the failures below produce an
  // error line.
  EXPECT_EQ(log_.CountErrors(), 0);

  const Fake::ApiError errors[] = {Fake::ServerError(500, 13), Fake::TransportError("timed out")};
  for (const auto& error : errors) {
    // The log is cleared for each failure, otherwise the line from the first would satisfy the
    // check for the second.
    log_.Clear();
    fake_.FailNext("ListLeaderboardRecordsAroundOwner", error);
    auto failing = database_->GetPlayerRecord(LeaderboardTab::Sports);
    EXPECT_FALSE(Finish(failing).has_value()) << error.message;
    EXPECT_TRUE(log_.Contains("GetPlayerRecord: the read of sports failed", Engine::LogLevel::Error)) << error.message;
  }
}

TEST_F(DatabaseLeaderboardTest, ProfileUpdateOnAFirstPlayClearsAllFourteenBoardsThenPutsThePopularityBack) {
  // The space is dropped from the name: "Ayla Nur" is sent, and appears in the rewritten rows, as
  // "AylaNur".
  auto update = database_->UpdateProfile("Ayla Nur", true);
  host_.Frames(2);
  ASSERT_TRUE(update.IsCompleted());
  EXPECT_TRUE(update.Get());

  std::vector<std::string> expected;
  // Nine rank boards, 0 to 8, and the five category boards make up the fourteen deletions.
  for (int rank = 0; rank < 9; ++rank) expected.push_back("delete rank_" + std::to_string(rank));
  for (const char* board : {"geography", "history", "science", "sports", "movies"}) expected.push_back(std::string("delete ") + board);
  // The league board gets the player's popularity back before the rows are refreshed.
  expected.insert(expected.end(), {"write rank_0 90", "write rank_0 0", "write geography 0", "write history 0",
                                   "write science 0", "write sports 0", "write movies 0"});
  EXPECT_EQ(BoardCalls(), expected);
  ASSERT_TRUE(fake_.FindRecord("rank_0", UserId()).has_value());
  // The later write of 0 leaves the restored 90 in place. Without the earlier write of 90, the
  // deletions would have cost the player that score.
  EXPECT_EQ(fake_.FindRecord("rank_0", UserId())->score, 90);
  ASSERT_EQ(fake_.CallsOf("UpdateAccount").size(), 1u);
  EXPECT_EQ(fake_.CallsOf("UpdateAccount")[0].args["displayName"], "AylaNur");
  // The rewritten rows carry the new name.
  for (const std::string& text : WriteMetadataTexts()) EXPECT_EQ(nlohmann::json::parse(text)["username"], "AylaNur");
}

TEST_F(DatabaseLeaderboardTest, ProfileUpdateLaterOnlyRewritesTheRows) {
  // 120 lies in rank 1, so the calls match the shared refresh list, with no deletion before it and
  // no popularity write.
  Items::SetCount(ItemType::PopularityPoint, 120);
  auto update = database_->UpdateProfile("Mert", false);
  host_.Frames(2);
  ASSERT_TRUE(update.IsCompleted());
  EXPECT_TRUE(update.Get());
  EXPECT_EQ(BoardCalls(), kRefreshOfRank1);
}

TEST_F(DatabaseLeaderboardTest, ProfileUpdateGivesFalseForEveryFailure) {
  struct Case {
    const char* name;
    std::function<void()> script;
    bool firstPlay;
    int boardCalls;
  };
  // The call counts show where each chain stops. A failed popularity write comes after 14
  // deletions and is itself the 15th call; a failed first deletion or first rewrite is the only
  // call made.
  const Case cases[] = {
      {"inactive client", [this] { server_->SetClientActive(false); }, true, 0},
      {"name refused", [this] { fake_.FailNext("UpdateAccount", Fake::ServerError(400, 3)); }, true, 0},
      {"network down at the name", [this] { fake_.FailNext("UpdateAccount", Fake::TransportError()); }, true, 0},
      {"server error on a deletion", [this] { fake_.FailNext("DeleteLeaderboardRecord", Fake::ServerError(500, 13)); },
       true, 1},
      {"network down on the popularity write", [this] { fake_.FailNext("WriteLeaderboardRecord", Fake::TransportError()); },
       true, 15},
      {"network down on a rewrite", [this] { fake_.FailNext("WriteLeaderboardRecord", Fake::TransportError()); }, false,
       1},
  };
  for (const Case& c : cases) {
    // The first case switches the client off, so it must be active again before the next one.
    server_->SetClientActive(true);
    fake_.ClearCalls();
    c.script();
    auto update = database_->UpdateProfile("Mert", c.firstPlay);
    host_.Frames(2);
    ASSERT_TRUE(update.IsCompleted()) << c.name;
    EXPECT_FALSE(update.Get()) << c.name;
    EXPECT_EQ(static_cast<int>(BoardCalls().size()), c.boardCalls) << c.name;
  }
  // The log is not cleared between the cases, so it now holds the messages of all of them.
  EXPECT_TRUE(log_.Contains("UpdateProfile: the display name could not be sent", Engine::LogLevel::Error));
  EXPECT_TRUE(log_.Contains("UpdateProfile: the old scores could not be deleted", Engine::LogLevel::Error));
  EXPECT_TRUE(log_.Contains("UpdateProfile: the popularity could not be written back", Engine::LogLevel::Error));
  EXPECT_TRUE(log_.Contains("UpdateProfile: the leaderboard rows could not be rewritten", Engine::LogLevel::Error));
}

TEST_F(DatabaseLeaderboardTest, StepCountsAddUpAndReset) {
  auto first = database_->UpdateLeaderboard(Mode::FastFame, "", 5);
  auto second = database_->UpdateLeaderboard(Mode::ZazirAvEzi, "Science", 5);
  auto read = database_->GetPlayerRecord(LeaderboardTab::Science);
  host_.Frames(2);
  // The rank update makes 1 + 6 writes and 8 deletions, the category update one more write, and
  // the record query one read.
  EXPECT_EQ(database_->StepCounts().writes, 8u);
  EXPECT_EQ(database_->StepCounts().deletes, 8u);
  EXPECT_EQ(database_->StepCounts().reads, 1u);
  database_->ResetStepCounts();
  EXPECT_EQ(database_->StepCounts().writes, 0u);
  // Resetting clears the step list of the last update as well as the counters.
  EXPECT_TRUE(database_->LastLeaderboardSteps().empty());
}

}  // namespace
}  // namespace DatabaseTests
