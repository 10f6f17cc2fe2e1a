/*
 * Checks the list of daily records: which days it spans, the status and reward each day gets, and
 * how a saved list is merged into a new one. Most tests go through the group, which builds the
 * list on its first query and saves it at once. The clock and the saved text therefore have to be
 * set before that query. BuildList is called directly where only the date range matters. Results
 * are read both from the returned records and from the saved text parsed again, because a change
 * has to reach both.
 */
#include "engine/prefs_store.h"
#include "game/data/level_list_extensions.h"
#include "game/modes/daily/level_data_group.h"
#include "tests/game/modes/daily/daily_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace DailyTests {
namespace {

using Fenra::GameMode::DailyChallenge::LevelDataGroup;

class DailyLevelDataGroupTest : public DailyFixture {
 protected:
  // A saved record of the day with the status and, when given, its reward's taken flag.
  static std::shared_ptr<LevelData> SavedDay(const std::string& levelID, int levelIndex, Status status,
                                             std::optional<bool> rewardTaken = std::nullopt) {
    // The reward is added only when a flag is given, so a saved day without a reward and one with
    // an untaken reward remain two different cases.
    auto record = DatabaseTests::Record(levelID, levelIndex, status);
    if (rewardTaken.has_value()) {
      auto reward = std::make_shared<Fenra::Classes::Reward>();
      reward->count = LevelDataGroup::kRewardCoins;
      reward->hasTake = *rewardTaken;
      record->rewards->push_back(std::move(reward));
    }
    return record;
  }
  // Writes under the same mode and empty group ID that the fixture reads back. It must come before
  // the group's first query, which is when the saved list is merged.
  static void SaveList(const LevelDataList& list) {
    Fenra::PrefsHelper::SetGameModeLevelDatas(Mode::DailyChallenge, "", Fenra::Classes::ToJsonText(list), "");
  }
};

TEST_F(DailyLevelDataGroupTest, OnTheFifteenthOfJanuaryTheListRunsFromTheFirstOfDecemberToTheTwentyNinthOfApril) {
  const LevelDataList list = group_->GetLevelDatas();
  // December, January, February, March and April give 31 + 31 + 29 + 31 + 29 = 151 days.
  ASSERT_EQ(list.size(), 151u);
  EXPECT_EQ(list.front()->levelID, "2023/12/1/0/0/0");
  EXPECT_EQ(list.back()->levelID, "2024/4/29/0/0/0");
  EXPECT_EQ(Find(list, "2024/4/30/0/0/0"), nullptr);
  // Compares pointers: the record found by its ID is the very one at index 4, so ID and position
  // agree.
  EXPECT_EQ(Find(list, "2023/12/5/0/0/0"), list[4]);
  for (std::size_t position = 0; position < list.size(); ++position) {
    EXPECT_EQ(list[position]->levelIndex, static_cast<int>(position));
    EXPECT_EQ(list[position]->levelMode, "");
    ASSERT_TRUE(list[position]->completeStats.has_value());
    EXPECT_TRUE(list[position]->completeStats->empty());
  }
  EXPECT_EQ(group_->gameMode, Mode::DailyChallenge);
  EXPECT_EQ(group_->groupID, "");
}

TEST_F(DailyLevelDataGroupTest, TheListReachesIntoTheMonthThreeMonthsAheadAndStopsBeforeItsLastDay) {
  struct Case {
    int year, month, day;
    const char* last;
  };
  // The limit is today plus three calendar months; its month's last day gets no record.
  const Case cases[] = {{2023, 12, 1, "2024/3/30/0/0/0"}, {2024, 11, 30, "2025/2/27/0/0/0"}, {2024, 2, 29, "2024/5/30/0/0/0"}};
  // From 1 December 2023 the limit falls in March, whose 31st is left out, giving the 30th. From
  // 30 November 2024 it falls in February 2025, which has 28 days, so the list ends on the 27th.
  // From 29 February 2024 it falls in May and the list ends on the 30th. The time of 23:59 checks
  // that a late hour does not push the end further.
  for (const Case& c : cases) {
    const LevelDataList list = LevelDataGroup::BuildList(*Engine::DateTime::Make(c.year, c.month, c.day, 23, 59, 0));
    ASSERT_FALSE(list.empty());
    EXPECT_EQ(list.back()->levelID, c.last) << c.year << "-" << c.month << "-" << c.day;
  }
}

TEST_F(DailyLevelDataGroupTest, DaysThatAreMultiplesOfFiveCarryOneHundredCoins) {
  struct Case {
    const char* levelID;
    bool reward;
  };
  // The day of the month decides, not the position in the list: 30 December has a reward while the
  // 31st, 1 January and 29 February have none. February stops at five rewards because it has no
  // 30th.
  const Case cases[] = {{"2023/12/5/0/0/0", true},  {"2023/12/30/0/0/0", true}, {"2023/12/31/0/0/0", false},
                        {"2024/1/1/0/0/0", false},  {"2024/2/5/0/0/0", true},   {"2024/2/10/0/0/0", true},
                        {"2024/2/15/0/0/0", true},  {"2024/2/20/0/0/0", true},  {"2024/2/25/0/0/0", true},
                        {"2024/2/29/0/0/0", false}, {"2024/3/31/0/0/0", false}, {"2024/4/16/0/0/0", false}};
  for (const Case& c : cases) {
    const auto record = Day(c.levelID);
    ASSERT_NE(record, nullptr) << c.levelID;
    // A day without a reward holds an empty list, not a missing one, so code that reads the size
    // needs no further check.
    ASSERT_TRUE(record->rewards.has_value());
    ASSERT_EQ(record->rewards->size(), c.reward ? 1u : 0u) << c.levelID;
    if (!c.reward) continue;
    const auto& reward = *record->rewards->front();
    EXPECT_EQ(reward.type, ItemType::Coin);
    EXPECT_EQ(reward.count, 100);
    EXPECT_FALSE(reward.hasTake);
  }
}

TEST_F(DailyLevelDataGroupTest, AFirstBuildOpensTodayLocksEveryOtherDayAndIsSavedAtOnce) {
  const LevelDataList list = group_->GetLevelDatas();
  int open = 0;
  for (const auto& record : list) {
    if (record->levelID == "2024/1/15/0/0/0") {
      EXPECT_EQ(record->status, Status::Open);
    } else {
      EXPECT_EQ(record->status, Status::Locked) << *record->levelID;
    }
    // Counting the open days as well as checking today's ensures that exactly one day is playable
    // in a fresh list.
    open += record->status == Status::Open ? 1 : 0;
  }
  EXPECT_EQ(open, 1);
  // The test makes no save call, so finding the records here shows that the first query stored
  // them.
  const LevelDataList saved = SavedList();
  ASSERT_EQ(saved.size(), 151u);
  EXPECT_EQ(Find(saved, "2024/1/15/0/0/0")->status, Status::Open);
}

TEST_F(DailyLevelDataGroupTest, AListSavedYesterdayOpensTodaysDayToday) {
  // The fixture starts on the 15th, so the clock is set back before the first query builds the
  // list.
  SetToday(2024, 1, 14);
  ASSERT_EQ(Day("2024/1/14/0/0/0")->status, Status::Open);
  ASSERT_EQ(Find(SavedList(), "2024/1/15/0/0/0")->status, Status::Locked);

  // The next run, a day later.
  SetToday(2024, 1, 15);
  // A second group has no list in memory and must start from the saved text, as a restarted game
  // would. The first group still holds yesterday's records and would not show the merge.
  auto* nextRun = storeNode_->AddChild("NextRun")->AddComponent<LevelDataGroup>();
  EXPECT_EQ(nextRun->GetLevelData(std::string("2024/1/15/0/0/0"))->status, Status::Open);
  // Yesterday was open but not completed, so it is locked again. Open belongs to the current day
  // and is not carried over from the saved list.
  EXPECT_EQ(nextRun->GetLevelData(std::string("2024/1/14/0/0/0"))->status, Status::Locked);
  EXPECT_EQ(Find(SavedList(), "2024/1/15/0/0/0")->status, Status::Open);
  EXPECT_EQ(Find(SavedList(), "2024/1/14/0/0/0")->status, Status::Locked);
}

TEST_F(DailyLevelDataGroupTest, CompletedDaysAndTakenRewardsSurviveTheMergeAndUnknownDaysAreDropped) {
  // The saved days cover one merge rule each. Most carry their true position, for example 31 + 9 =
  // 40 for 10 January, but 16 January is saved with index 7 to show that saved indices are not
  // trusted. The day in 2031 lies outside the list and has to disappear.
  SaveList({SavedDay("2024/1/10/0/0/0", 40, Status::Completed, true),
            SavedDay("2024/1/12/0/0/0", 42, Status::Open),
            SavedDay("2024/1/20/0/0/0", 50, Status::Completed, false),
            SavedDay("2024/1/25/0/0/0", 55, Status::Locked, true),
            SavedDay("2024/1/16/0/0/0", 7, Status::Closed),
            SavedDay("2031/1/1/0/0/0", 3, Status::Completed)});
  const LevelDataList list = group_->GetLevelDatas();
  ASSERT_EQ(list.size(), 151u);
  struct Case {
    const char* levelID;
    Status status;
    int rewards;
    bool taken;
  };
  const Case cases[] = {
      {"2024/1/10/0/0/0", Status::Completed, 1, true},  // completed and claimed
      {"2024/1/12/0/0/0", Status::Locked, 0, false},    // a stale Open gives way
      {"2024/1/15/0/0/0", Status::Open, 1, false},      // today, not in the saved list
      {"2024/1/20/0/0/0", Status::Completed, 1, false},
      {"2024/1/25/0/0/0", Status::Locked, 1, true},     // the taken flag stays with the day
      {"2024/1/16/0/0/0", Status::Closed, 0, false},
  };
  for (const Case& c : cases) {
    const auto record = Find(list, c.levelID);
    ASSERT_NE(record, nullptr) << c.levelID;
    EXPECT_EQ(record->status, c.status) << c.levelID;
    ASSERT_EQ(static_cast<int>(record->rewards->size()), c.rewards) << c.levelID;
    // Days such as the 12th and 16th have an empty reward list, on which front() must not be
    // called.
    if (c.rewards > 0) {
      EXPECT_EQ(record->rewards->front()->hasTake, c.taken) << c.levelID;
    }
  }
  // Every record keeps its position as its index, whatever the saved index said.
  EXPECT_EQ(Find(list, "2024/1/16/0/0/0")->levelIndex, 46);
  // The unknown day is gone, and the merged list has been written back, so the saved text also
  // holds 151 days afterwards.
  EXPECT_EQ(Find(list, "2031/1/1/0/0/0"), nullptr);
  EXPECT_EQ(SavedList().size(), 151u);
  EXPECT_EQ(Find(SavedList(), "2024/1/10/0/0/0")->status, Status::Completed);
}

TEST_F(DailyLevelDataGroupTest, AnUnreadableSavedListIsKeptAsideAndTheListBuiltAfresh) {
  // The text is cut off in the middle of an object and cannot be parsed. The group must neither
  // lose it nor fail on it.
  Fenra::PrefsHelper::SetGameModeLevelDatas(Mode::DailyChallenge, "", "[{broken", "");
  const LevelDataList list = group_->GetLevelDatas();
  ASSERT_EQ(list.size(), 151u);
  EXPECT_EQ(Find(list, "2024/1/15/0/0/0")->status, Status::Open);
  std::string backup;
  // The backup's key is not known in advance, so it is taken from the error message. The searched
  // text is nine characters long including its quote, so the key starts at nine past the match and
  // runs to the next quote.
  for (const auto& line : log_.Lines()) {
    const auto at = line.message.find("kept as '");
    if (line.level != Engine::LogLevel::Error || at == std::string::npos) continue;
    const auto start = at + 9;
    backup = line.message.substr(start, line.message.find('\'', start) - start);
  }
  ASSERT_FALSE(backup.empty());
  // The backup needs a key of its own, because the fresh list is saved under the usual one and
  // would overwrite the broken text.
  EXPECT_NE(backup, "_DailyChallenge_");
  EXPECT_EQ(store_.GetString(backup), "[{broken");
  EXPECT_EQ(SavedList().size(), 151u);
}

TEST_F(DailyLevelDataGroupTest, TheListIsSavedUnderTheModeKey) {
  group_->GetLevelDatas();
  // The key is written out in full on purpose: if it changed, lists that players have already
  // saved would no longer be found.
  EXPECT_TRUE(store_.HasKey("_DailyChallenge_"));
}

TEST_F(DailyLevelDataGroupTest, StoringARecordWithoutAPointWarnsForEveryModeButTheDailyChallenge) {
  AddGroup("FastFame", Mode::FastFame, "", {DatabaseTests::Record("f0", 0, Status::Closed)});
  struct Case {
    Mode mode;
    std::string levelID;
    bool warned;
  };
  const Case cases[] = {{Mode::DailyChallenge, "2024/1/15/0/0/0", false}, {Mode::FastFame, "f0", true}};
  for (const Case& c : cases) {
    log_.Clear();
    // The index matches the record's place in its list: 45 for 15 January, after 31 December days
    // and 14 of January, and 0 for the only FastFame record.
    const auto record = DatabaseTests::Record(c.levelID, c.mode == Mode::FastFame ? 0 : 45, Status::Completed);
    database_->UpdateLevelStatus(c.mode, "", *record, true);
    EXPECT_EQ(log_.Contains("has no Point stat", Engine::LogLevel::Warning), c.warned) << c.levelID;
    EXPECT_TRUE(BoardCalls().empty());
  }
  // Leaving out the warning does not mean leaving out the update: the completed status still
  // reaches the saved list.
  EXPECT_EQ(Find(SavedList(), "2024/1/15/0/0/0")->status, Status::Completed);
}

}  // namespace
}  // namespace DailyTests
