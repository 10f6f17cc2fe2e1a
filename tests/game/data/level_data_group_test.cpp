/*
 * Exercises LevelDataGroup through a subclass whose Initialize copies a prepared list into
 * levelDatas. A test fills initialRecords, makes a query or an Override, and compares the outcome
 * with the group's own list, the call count, the captured log or the saved text. The fixture
 * points the current PrefsStore at its own store, so saving and reading back stay inside one test.
 * The lists hold shared pointers, which is why many checks compare addresses to tell a group's
 * record from a copy.
 */
#include "game/data/level_data_group.h"

#include "engine/node.h"
#include "engine/prefs_store.h"
#include "game/core/prefs_helper.h"
#include "tests/support/capture_log.h"
#include "tests/support/test_host.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using Fenra::Classes::LevelData;
using Fenra::Classes::LevelDataList;
using Fenra::Classes::TimeData;
using Fenra::GameMode::LevelDataGroup;
using Mode = Enums::GameMode::GameMode;

std::shared_ptr<LevelData> Record(std::string levelID, int levelIndex, Status status = Status::Closed) {
  auto record = std::make_shared<LevelData>();
  record->levelID = std::move(levelID);
  record->levelIndex = levelIndex;
  record->status = status;
  // Both lists are set, though empty, because Override refuses a new record that lacks either of
  // them.
  record->completeStats.emplace();
  record->rewards.emplace();
  return record;
}

// Builds its list from a template on Initialize and counts the calls.
class ScriptedGroup final : public LevelDataGroup {
 public:
  LevelDataList initialRecords;
  int initializeCalls = 0;

  void Initialize() override {
    ++initializeCalls;
    // Only the pointers are copied, so levelDatas[i] and initialRecords[i] are the same object
    // afterwards; the identity checks in the tests rely on this.
    levelDatas = initialRecords;
  }
};

class LevelDataGroupTest : public ::testing::Test {
 protected:
  LevelDataGroupTest() {
    // The constructor body runs after the member initialisers, so store_ already exists here and
    // the nullptr default cannot overwrite the pointer being kept.
    previousStore_ = Engine::PrefsStore::SetCurrent(&store_);
    group_ = host_->CreateNode("Group")->AddComponent<ScriptedGroup>();
    group_->gameMode = Mode::ZazirAvEzi;
    group_->groupID = "History";
  }
  // The body runs before the members are destroyed, so the current store no longer points at
  // store_ when that goes away.
  ~LevelDataGroupTest() override { Engine::PrefsStore::SetCurrent(previousStore_); }

  // Reads with the same mode and group ID that the constructor gives group_; the tests expect "-"
  // as long as nothing has been saved.
  std::string Saved() const { return Fenra::PrefsHelper::GetGameModeLevelDatas(Mode::ZazirAvEzi, "History", ""); }

  TestSupport::CaptureLog log_;
  TestSupport::TestHost host_;
  Engine::PrefsStore store_;
  Engine::PrefsStore* previousStore_ = nullptr;
  ScriptedGroup* group_ = nullptr;
};

TEST_F(LevelDataGroupTest, FirstQueryInitializesOnceAndNextLevelAndSaveDoNot) {
  group_->initialRecords = {Record("a", 0), Record("b", 1)};
  // The list is still empty at this point: NextLevel answers null and Save runs, yet neither
  // triggers Initialize.
  EXPECT_EQ(group_->NextLevel(), nullptr);
  group_->Save();
  EXPECT_EQ(group_->initializeCalls, 0);

  EXPECT_EQ(group_->GetLevelData("b"), group_->initialRecords[1]);
  EXPECT_EQ(group_->initializeCalls, 1);
  // The lookup of "b" filled the list, so the three queries from here on find records and the
  // count stays at 1.
  EXPECT_EQ(group_->GetLevelData(0), group_->initialRecords[0]);
  EXPECT_EQ(group_->GetLevelDatas().size(), 2u);
  EXPECT_NE(group_->GetFirstLevelData(Status::Closed), nullptr);
  EXPECT_EQ(group_->initializeCalls, 1);
}

TEST_F(LevelDataGroupTest, GroupLeftEmptyInitializesAgainOnEveryQuery) {
  EXPECT_EQ(group_->GetLevelData("a"), nullptr);
  EXPECT_EQ(group_->GetLevelData(3), nullptr);
  EXPECT_TRUE(group_->GetLevelDatas().empty());
  EXPECT_EQ(group_->GetLastLevelData(Status::Closed), nullptr);
  EXPECT_EQ(group_->GetLevelDatas(TimeData{}), std::nullopt);
  // The template is empty, so Initialize leaves levelDatas empty and the next query tries again:
  // five queries, five calls.
  EXPECT_EQ(group_->initializeCalls, 5);
}

TEST_F(LevelDataGroupTest, LookupsReturnTheFirstMatchingRecordItselfOrNull) {
  group_->initialRecords = {Record("same", 4), Record("same", 5), Record("other", 4)};
  EXPECT_EQ(group_->GetLevelData("same"), group_->initialRecords[0]);
  EXPECT_EQ(group_->GetLevelData("Same"), nullptr);
  // The number is compared with the stored levelIndex, not the position: 4 is held by positions 0
  // and 2, and the first wins.
  EXPECT_EQ(group_->GetLevelData(4), group_->initialRecords[0]);
  EXPECT_EQ(group_->GetLevelData(5), group_->initialRecords[1]);
  EXPECT_EQ(group_->GetLevelData(6), nullptr);
}

TEST_F(LevelDataGroupTest, GetLevelDatasHandsOutTheRecordsThemselvesInANewList) {
  group_->initialRecords = {Record("a", 0), Record("b", 1), Record("c", 2)};
  LevelDataList list = group_->GetLevelDatas();
  ASSERT_EQ(list.size(), 3u);
  // The write goes through a shared pointer and reaches the group's record, while pop_back below
  // shortens only the returned vector.
  list[1]->status = Status::Completed;
  EXPECT_EQ(group_->levelDatas[1]->status, Status::Completed);
  list.pop_back();
  EXPECT_EQ(group_->levelDatas.size(), 3u);
}

TEST_F(LevelDataGroupTest, FirstAndLastOfAStatusAreCopiesIndexedByTheirPosition) {
  group_->initialRecords = {Record("a", 10, Status::Completed), Record("b", 11, Status::Completed),
                            Record("c", 12, Status::Completed), Record("d", 13, Status::Completed),
                            Record("e", 14, Status::Closed),    Record("f", 15, Status::Closed),
                            Record("g", 16, Status::Locked)};
  const auto first = group_->GetFirstLevelData(Status::Closed);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->levelID, "e");
  // The copy's levelIndex is overwritten with the list position: "e" is stored with 14 but sits at
  // position 4, so the copy says 4 and the stored record keeps 14.
  EXPECT_EQ(first->levelIndex, 4);
  EXPECT_NE(first, group_->levelDatas[4]);
  EXPECT_EQ(group_->levelDatas[4]->levelIndex, 14);

  const auto last = group_->GetLastLevelData(Status::Closed);
  ASSERT_NE(last, nullptr);
  EXPECT_EQ(last->levelID, "f");
  EXPECT_EQ(last->levelIndex, 5);
  last->status = Status::Completed;
  EXPECT_EQ(group_->levelDatas[5]->status, Status::Closed);

  EXPECT_EQ(group_->GetFirstLevelData(Status::Open), nullptr);
}

TEST_F(LevelDataGroupTest, DatedQueryReturnsCopiesOfTheCoveredRecordsInListOrder) {
  group_->initialRecords = {Record("2024/1/5", 0), Record("2024/2/3", 1), Record("2023/1/5", 2),
                            Record("2024/1/20/10/30/0", 3)};
  // A zero year, month or day in the query matches any value: {2024, 1, 0} covers January 2024 and
  // {0, 1, 5} covers 5 January of any year. The last case asks for 23:59:59 and still finds the
  // record of 10:30:00, so the time of day does not narrow the match.
  struct Case {
    TimeData query;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {{2024, 1, 0}, {"2024/1/5", "2024/1/20/10/30/0"}},
      {{0, 0, 0}, {"2024/1/5", "2024/2/3", "2023/1/5", "2024/1/20/10/30/0"}},
      {{0, 1, 5}, {"2024/1/5", "2023/1/5"}},
      {{2024, 1, 20, 23, 59, 59}, {"2024/1/20/10/30/0"}},
  };
  for (const Case& c : cases) {
    const auto found = group_->GetLevelDatas(c.query);
    ASSERT_TRUE(found.has_value()) << c.query.year << "/" << c.query.month << "/" << c.query.day;
    std::vector<std::string> ids;
    for (const auto& record : *found) ids.push_back(record->levelID.value_or(""));
    EXPECT_EQ(ids, c.expected) << c.query.year << "/" << c.query.month << "/" << c.query.day;
  }
  const auto january = group_->GetLevelDatas(TimeData{2024, 1, 0});
  ASSERT_TRUE(january.has_value());
  (*january)[0]->status = Status::Completed;
  EXPECT_EQ(group_->levelDatas[0]->status, Status::Closed);
  EXPECT_EQ(log_.CountErrors(), 0);
}

TEST_F(LevelDataGroupTest, DatedQueryWithoutMatchLogsTheExactErrorAndReturnsNone) {
  group_->initialRecords = {Record("2024/2/3", 0), Record("2023/1/5", 1)};
  EXPECT_EQ(group_->GetLevelDatas(TimeData{2024, 1, 0}), std::nullopt);
  // The year follows the message text without a space. Comparing the whole vector also proves that
  // exactly one error was logged.
  EXPECT_EQ(log_.Errors(), std::vector<std::string>{"Level Data Not Found2024 1 0"});
}

TEST_F(LevelDataGroupTest, OverrideWithoutSaveChangesMemoryOnlyUntilTheNextSave) {
  group_->initialRecords = {Record("a", 0), Record("b", 1)};
  auto played = Record("b", 1, Status::Completed);
  played->levelMode = "hard";
  auto stat = std::make_shared<Fenra::Classes::LevelCompleteStat>();
  stat->statName = "Point";
  stat->count = 120;
  played->completeStats->push_back(stat);

  // levelDatas is still empty before this call, so Override has to load the list before it can
  // find the record with ID "b" and index 1.
  ASSERT_TRUE(group_->Override(*played, false));
  const auto& record = group_->levelDatas[1];
  EXPECT_EQ(record->status, Status::Completed);
  EXPECT_EQ(record->levelMode, "hard");
  ASSERT_EQ(record->completeStats->size(), 1u);
  // The list is new but its elements are shared: the group's record holds the very stat object
  // that was played.
  EXPECT_EQ((*record->completeStats)[0], stat);
  // Fresh lists: adding to the played record's list does not reach the group's record.
  played->completeStats->push_back(stat);
  EXPECT_EQ(record->completeStats->size(), 1u);
  EXPECT_EQ(Saved(), "-");

  group_->Save();
  const auto saved = Fenra::Classes::ParseJsonText<LevelDataList>(Saved());
  ASSERT_TRUE(saved.has_value());
  ASSERT_EQ(saved->size(), 2u);
  EXPECT_EQ((*saved)[1]->status, Status::Completed);
  EXPECT_EQ(Saved(), Fenra::Classes::ToJsonText(group_->levelDatas));
}

TEST_F(LevelDataGroupTest, OverrideWithSaveWritesTheWholeListAndKeepsTheRecordsIndex) {
  group_->initialRecords = {Record("a", 0), Record("b", 7)};
  auto played = Record("b", 7, Status::Completed);
  ASSERT_TRUE(group_->Override(*played, true));
  // The record sits at position 1 and keeps 7, so Override does not write the position the way the
  // first and last queries do.
  EXPECT_EQ(group_->levelDatas[1]->levelIndex, 7);
  const auto saved = Fenra::Classes::ParseJsonText<LevelDataList>(Saved());
  ASSERT_TRUE(saved.has_value());
  ASSERT_EQ(saved->size(), 2u);
  EXPECT_EQ((*saved)[0]->levelID, "a");
  EXPECT_EQ((*saved)[1]->status, Status::Completed);
}

TEST_F(LevelDataGroupTest, OverrideOfARecordNotInTheListChangesAndSavesNothing) {
  group_->initialRecords = {Record("a", 0), Record("b", 1)};
  // Same levelID, other index: not the same record.
  EXPECT_FALSE(group_->Override(*Record("b", 2, Status::Completed), true));
  // The failed call still loaded the list, otherwise there would be no element 1 to look at.
  EXPECT_EQ(group_->levelDatas[1]->status, Status::Closed);
  EXPECT_EQ(Saved(), "-");
  EXPECT_EQ(log_.CountErrors(), 1);
}

}  // namespace
