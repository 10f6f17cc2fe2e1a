/*
 * Checks the free functions that query lists of level records and copy fields between records. The
 * tests build small lists with the helpers below, call one function, and then compare pointers as
 * well as values, since the main question is which objects are shared and which are new. Mix,
 * Clone and Override differ in what they match, what they keep and when they refuse, and the tests
 * pin those differences.
 */
#include "game/data/level_list_extensions.h"

#include "tests/support/capture_log.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace {

using Fenra::Classes::CompleteStatList;
using Fenra::Classes::LevelCompleteStat;
using Fenra::Classes::LevelData;
using Fenra::Classes::LevelDataList;
using Fenra::Classes::Reward;
using Fenra::Classes::RewardList;
namespace Queries = Extensions::Database::ExtensionMethods;
namespace Copies = Fenra::Extensions::Database::ExtensionMethods;

std::shared_ptr<LevelData> Level(std::string id, int index, Status status) {
  auto level = std::make_shared<LevelData>();
  // Only the scalar fields are filled; rewards and completeStats stay unset, which the tests of
  // Clone and Override depend on.
  level->levelID = std::move(id);
  level->levelIndex = index;
  level->levelMode = "";
  level->status = status;
  return level;
}

// A record with one reward and one stat, so sharing of the elements can be observed.
std::shared_ptr<LevelData> LevelWithLists(std::string id, int index, Status status) {
  auto level = Level(std::move(id), index, status);
  level->rewards = RewardList(std::in_place, {std::make_shared<Reward>(Reward{10, false, ItemType::Coin})});
  level->completeStats = CompleteStatList(std::in_place, {std::make_shared<LevelCompleteStat>(LevelCompleteStat{"Point", 40})});
  level->levelMode = "tag";
  return level;
}

LevelDataList ListOf(std::initializer_list<Status> statuses) {
  LevelDataList list;
  int i = 0;
  for (const Status status : statuses) {
    // ID and index both follow the position, so {Completed, Open} gives records "0"/0 and "1"/1
    // and no two entries match the same search.
    list.push_back(Level(std::to_string(i), i, status));
    ++i;
  }
  return list;
}

TEST(LevelListExtensionsTest, SummaryStatusOfAList) {
  struct Case {
    // An initializer_list only refers to its backing array. That array lives as long as cases
    // because the table is initialised in place; a Case copied out of this scope would be left
    // dangling.
    std::initializer_list<Status> statuses;
    Status expected;
  };
  // One Open entry decides the result. Without one, an empty or fully completed list is Completed,
  // a fully locked list is Locked, and other mixtures are Closed: {Completed, Locked} gives Closed
  // although no entry has that status.
  const Case cases[] = {
      {{}, Status::Completed},
      {{Status::Completed, Status::Completed}, Status::Completed},
      {{Status::Completed, Status::Locked}, Status::Closed},
      {{Status::Locked, Status::Locked}, Status::Locked},
      {{Status::Closed, Status::Closed}, Status::Closed},
      {{Status::Locked, Status::Closed}, Status::Closed},
      {{Status::Closed, Status::Open}, Status::Open},
      {{Status::Completed, Status::Locked, Status::Open}, Status::Open},
  };
  for (const auto& c : cases) {
    const auto list = ListOf(c.statuses);
    SCOPED_TRACE(::testing::Message() << "size " << list.size() << ", expected " << static_cast<int>(c.expected));
    EXPECT_EQ(Queries::Status(list), c.expected);
  }
}

TEST(LevelListExtensionsTest, FirstLastAndCountByStatus) {
  auto list = ListOf({Status::Completed, Status::Open, Status::Locked, Status::Open, Status::Locked});
  list.insert(list.begin() + 2, nullptr);  // null entries never match

  // With the null at position 2 the list reads Completed, Open, null, Locked, Open, Locked, so
  // Open is at 1 and 4 and Locked at 3 and 5. The null still takes up a position.
  EXPECT_EQ(Queries::GetFirstLevelData(list, Status::Open), list[1]);
  EXPECT_EQ(Queries::GetLastLevelData(list, Status::Open), list[4]);
  EXPECT_EQ(Queries::GetFirstLevelData(list, Status::Locked), list[3]);
  EXPECT_EQ(Queries::GetLastLevelData(list, Status::Locked), list[5]);
  EXPECT_EQ(Queries::GetFirstLevelData(list, Status::Closed), nullptr);
  EXPECT_EQ(Queries::GetLastLevelData(list, Status::Closed), nullptr);
  EXPECT_EQ(Queries::LevelCountByStatus(list, Status::Open), 2);
  EXPECT_EQ(Queries::LevelCountByStatus(list, Status::Completed), 1);
  EXPECT_EQ(Queries::LevelCountByStatus(list, Status::Closed), 0);
}

TEST(LevelListExtensionsTest, LevelDataIndexMatchesIdentifierAndIndex) {
  LevelDataList list{Level("a", 0, Status::Open), Level("b", 1, Status::Open), Level("b", 2, Status::Open),
                     Level("b", 2, Status::Locked)};
  struct Case {
    const char* id;
    int index;
    int expected;
  };
  // ID and index must both match, with case respected, and the first match wins: {"b", 2} fits
  // positions 2 and 3 and gives 2. The status plays no part, since the record searched for is
  // Completed and the list holds none.
  const Case cases[] = {{"a", 0, 0}, {"b", 2, 2}, {"b", 1, 1}, {"a", 1, -1}, {"c", 0, -1}, {"B", 1, -1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.id << "/" << c.index);
    EXPECT_EQ(Queries::GetLevelDataIndex(list, *Level(c.id, c.index, Status::Completed)), c.expected);
  }
}

TEST(LevelListExtensionsTest, MixClonesMatchingNewRecordsIntoTheBaseList) {
  LevelDataList base{Level("1", 0, Status::Open), Level("2", 1, Status::Locked)};
  // The pointers are kept so that the checks after Mix can tell a record filled in place from one
  // swapped for another.
  const auto first = base[0];
  const auto second = base[1];
  // The new record has index 7 where the base has 1, so Mix must match by ID alone, and the 7 is
  // then copied over.
  auto newSecond = LevelWithLists("2", 7, Status::Completed);
  const LevelDataList news{newSecond, Level("9", 9, Status::Open)};

  Queries::Mix(base, news);

  ASSERT_EQ(base.size(), 2u);
  EXPECT_EQ(base[0], first);
  EXPECT_EQ(base[1], second);  // filled in place, not replaced
  EXPECT_EQ(first->status, Status::Open);
  EXPECT_EQ(first->levelIndex, 0);
  EXPECT_EQ(second->status, Status::Completed);
  EXPECT_EQ(second->levelIndex, 7);
  EXPECT_EQ(second->levelMode, "tag");
  // A new record without a partner in the base list is dropped, not appended.
  EXPECT_EQ(Queries::GetLevelDataIndex(base, *Level("9", 9, Status::Open)), -1);
}

TEST(LevelListExtensionsTest, CloneCopiesEveryFieldIntoNewListsSharingTheElements) {
  // The dereference copies the record out before the temporary shared pointer releases it at the
  // end of the statement.
  LevelData target = *Level("old", 1, Status::Locked);
  const auto source = LevelWithLists("5", 5, Status::Completed);

  Copies::Clone(target, source.get());

  EXPECT_EQ(target.levelID, "5");
  EXPECT_EQ(target.levelIndex, 5);
  EXPECT_EQ(target.status, Status::Completed);
  EXPECT_EQ(target.levelMode, "tag");
  // The target began with both lists unset, so they must be proved present before the lines below
  // dereference them.
  ASSERT_TRUE(target.rewards && target.completeStats);
  ASSERT_EQ(target.rewards->size(), 1u);
  ASSERT_EQ(target.completeStats->size(), 1u);

  // The lists are the target's own ...
  target.rewards->push_back(std::make_shared<Reward>());
  EXPECT_EQ(source->rewards->size(), 1u);
  // ... but the rewards and stats in them are the source's.
  (*target.rewards)[0]->hasTake = true;
  EXPECT_TRUE((*source->rewards)[0]->hasTake);
  EXPECT_EQ((*target.completeStats)[0], (*source->completeStats)[0]);
}

TEST(LevelListExtensionsTest, CloneFromRecordWithoutListsGivesEmptyListsAndFromNullDoesNothing) {
  LevelData target = *LevelWithLists("x", 3, Status::Open);
  Copies::Clone(target, nullptr);
  EXPECT_EQ(target.levelID, "x");
  EXPECT_EQ(target.rewards->size(), 1u);

  LevelData bare;  // lists never set
  bare.levelID = "y";
  // Clone replaces and does not merge: the unset levelMode wipes out "tag", and the unset lists
  // become lists that are set but empty.
  Copies::Clone(target, &bare);
  EXPECT_EQ(target.levelID, "y");
  EXPECT_FALSE(target.levelMode.has_value());
  ASSERT_TRUE(target.rewards.has_value());
  ASSERT_TRUE(target.completeStats.has_value());
  EXPECT_TRUE(target.rewards->empty());
  EXPECT_TRUE(target.completeStats->empty());
}

TEST(LevelListExtensionsTest, OverrideKeepsTheTargetsLevelIndex) {
  LevelData target = *Level("old", 1, Status::Locked);
  const auto source = LevelWithLists("5", 5, Status::Completed);

  ASSERT_TRUE(Copies::Override(target, *source));

  // This is where Override parts from Clone: the source's index 5 is ignored and the target keeps
  // 1, while the other fields are taken over.
  EXPECT_EQ(target.levelIndex, 1);
  EXPECT_EQ(target.levelID, "5");
  EXPECT_EQ(target.status, Status::Completed);
  EXPECT_EQ(target.levelMode, "tag");
  ASSERT_TRUE(target.rewards.has_value());
  EXPECT_NE(&*target.rewards, &*source->rewards);
  EXPECT_EQ((*target.rewards)[0], (*source->rewards)[0]);
  EXPECT_EQ((*target.completeStats)[0], (*source->completeStats)[0]);
}

TEST(LevelListExtensionsTest, OverrideNeedsBothListsOfTheNewRecord) {
  for (const bool missingRewards : {true, false}) {
    SCOPED_TRACE(missingRewards ? "no rewards" : "no stats");
    // Target and source are rebuilt on each pass, so the list removed in one pass is present again
    // in the next.
    LevelData target = *LevelWithLists("keep", 1, Status::Open);
    auto source = LevelWithLists("new", 2, Status::Completed);
    if (missingRewards) {
      source->rewards.reset();
    } else {
      source->completeStats.reset();
    }
    // Created inside the loop, so the single error counted below belongs to this pass.
    TestSupport::CaptureLog log;
    EXPECT_FALSE(Copies::Override(target, *source));
    EXPECT_EQ(log.CountErrors(), 1);
    // A refused Override leaves these fields as they were, so the lists must be checked before
    // anything is written to the target.
    EXPECT_EQ(target.levelID, "keep");
    EXPECT_EQ(target.status, Status::Open);
    EXPECT_EQ(target.rewards->size(), 1u);
  }
}

TEST(LevelListExtensionsTest, ListCloneAppendsTheSameRecordsAfterTheExistingOnes) {
  LevelDataList target{Level("t", 0, Status::Open)};
  const LevelDataList source{Level("s0", 0, Status::Locked), Level("s1", 1, Status::Locked)};
  const auto kept = target[0];

  Copies::Clone(target, source);

  ASSERT_EQ(target.size(), 3u);
  EXPECT_EQ(target[0], kept);
  // The appended entries are the source's own records, not copies, so a later change to one shows
  // in both lists.
  EXPECT_EQ(target[1], source[0]);
  EXPECT_EQ(target[2], source[1]);
  EXPECT_EQ(source.size(), 2u);

  // Here the source grows while it is being read. The function must cope with the vector
  // reallocating and stop after the original three entries, so positions 3 to 5 repeat 0 to 2.
  Copies::Clone(target, target);  // appending a list to itself doubles it
  ASSERT_EQ(target.size(), 6u);
  EXPECT_EQ(target[3], kept);
  EXPECT_EQ(target[5], source[1]);
}

}  // namespace
