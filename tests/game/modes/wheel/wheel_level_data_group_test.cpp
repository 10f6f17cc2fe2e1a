// The category progress lists: five records at a time, played in index order, an unreadable saved
// list kept aside; and the five lists under the data store's node.
#include "game/modes/wheel/level_data_group.h"

#include "engine/node.h"
#include "engine/prefs_store.h"
#include "game/core/prefs_helper.h"
#include "game/modes/wheel/wheel_mode_prefab.h"
#include "tests/support/capture_log.h"
#include "tests/support/test_host.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

using Fenra::GameMode::ZazirAvEzi::LevelDataGroup;
using Fenra::PrefsHelper;
using Mode = Enums::GameMode::GameMode;

// Gives each test its own preferences store, made current for the length of the test, so saved
// lists cannot leak between tests or into the store that was current before.
class WheelLevelDataGroupTest : public ::testing::Test {
 protected:
  WheelLevelDataGroupTest() {
    // The store is swapped before the group is created, so the group has the test's store to work
    // with from the start.
    previous_ = Engine::PrefsStore::SetCurrent(&store_);
    group_ = host_->CreateNode("Group")->AddComponent<LevelDataGroup>("History");
  }
  ~WheelLevelDataGroupTest() override { Engine::PrefsStore::SetCurrent(previous_); }

  // Plays one record: takes the next one, marks it completed and writes it back through Override.
  // A failed ASSERT here leaves just this helper, not the calling test.
  void PlayNext() {
    auto record = group_->NextLevel();
    ASSERT_NE(record, nullptr);
    record->status = Status::Completed;
    ASSERT_TRUE(group_->Override(*record, true));
  }

  TestSupport::CaptureLog log_;
  Engine::PrefsStore store_;
  Engine::PrefsStore* previous_ = nullptr;
  // Declared after store_, so it is destroyed first and the nodes are gone before the store is.
  TestSupport::TestHost host_;
  LevelDataGroup* group_ = nullptr;
};

TEST_F(WheelLevelDataGroupTest, TheFirstQuestionCreatesFiveClosedRecordsAndServesRecordZero) {
  const auto next = group_->NextLevel();
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(next->levelIndex, 0);
  ASSERT_EQ(group_->LevelCount(), 5);
  EXPECT_EQ(group_->GetLevelCount(Status::Closed), 5);
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(group_->levelDatas[static_cast<std::size_t>(i)]->levelID, std::to_string(i));
    EXPECT_EQ(group_->levelDatas[static_cast<std::size_t>(i)]->levelIndex, i);
  }
  // Creating the five records changes memory alone; a category without a saved list reads back as
  // "-".
  EXPECT_EQ(PrefsHelper::GetGameModeLevelDatas(Mode::ZazirAvEzi, "History", ""), "-") << "nothing is saved yet";
}

TEST_F(WheelLevelDataGroupTest, AfterRecordFourIsPlayedRecordsFiveToNineAreAdded) {
  for (int i = 0; i < 5; ++i) PlayNext();
  // Finishing record 4 does not extend the list by itself. The next NextLevel call finds nothing
  // left to play, adds 5 to 9 and serves 5.
  EXPECT_EQ(group_->LevelCount(), 5);
  const auto next = group_->NextLevel();
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(next->levelIndex, 5);
  EXPECT_EQ(group_->LevelCount(), 10);
  EXPECT_EQ(group_->GetLevelCount(Status::Completed), 5);
}

TEST_F(WheelLevelDataGroupTest, TheSavedListUnderItsCategoryKeyIsReadBack) {
  PlayNext();
  PlayNext();
  EXPECT_NE(store_.GetString("_ZazirAvEzi_History"), "");
  // A second group for the same category shares just the store with the first, so serving index 2
  // after two plays proves that the progress came from the saved text.
  auto* reloaded = host_->CreateNode("Again")->AddComponent<LevelDataGroup>("History");
  const auto next = reloaded->NextLevel();
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(next->levelIndex, 2);
  auto* other = host_->CreateNode("Other")->AddComponent<LevelDataGroup>("Sports");
  EXPECT_EQ(other->NextLevel()->levelIndex, 0) << "each category keeps its own list";
}

TEST_F(WheelLevelDataGroupTest, AnUnreadableSavedListIsKeptAsideAndTheListStartsAfresh) {
  // The text is cut off in the middle of an object, so it cannot be parsed as JSON.
  PrefsHelper::SetGameModeLevelDatas(Mode::ZazirAvEzi, "History", "[{broken", "");
  const auto next = group_->NextLevel();
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(next->levelIndex, 0);
  EXPECT_EQ(group_->LevelCount(), 5);
  std::string backup;
  // The backup key is not known beforehand, so it is read out of the log message that names it
  // between single quotes.
  for (const auto& line : log_.Lines()) {
    const auto at = line.message.find("kept as '");
    if (at == std::string::npos) continue;
    // The searched text, with its opening quote, is 9 characters long, so this is where the key
    // begins.
    const auto start = at + 9;
    backup = line.message.substr(start, line.message.find('\'', start) - start);
  }
  ASSERT_FALSE(backup.empty());
  EXPECT_NE(backup, "_ZazirAvEzi_History");
  // The broken text survives unchanged under the backup key, and that key differs from the
  // category's own, so a later save does not overwrite it.
  EXPECT_EQ(store_.GetString(backup), "[{broken");
}

TEST_F(WheelLevelDataGroupTest, TheDataStoreNodeHoldsOneListPerCategory) {
  Engine::Node* database = host_->CreateNode("Database");
  const auto groups = Fenra::GameMode::ZazirAvEzi::AddWheelLevelDataGroups(database);
  ASSERT_EQ(groups.size(), 5u);
  // A set drops duplicates, so five groups together with five distinct names rule out a category
  // that appears twice.
  std::set<std::string> names;
  for (const LevelDataGroup* group : groups) {
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->gameMode, Mode::ZazirAvEzi);
    names.insert(group->groupID);
  }
  EXPECT_EQ(names, (std::set<std::string>{"History", "Sports", "Movies", "Science", "Geography"}));
  // A null node gives an empty result instead of groups.
  EXPECT_TRUE(Fenra::GameMode::ZazirAvEzi::AddWheelLevelDataGroups(nullptr).empty());
}

}  // namespace
