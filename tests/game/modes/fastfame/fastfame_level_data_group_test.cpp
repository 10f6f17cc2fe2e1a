/*
 * Checks how the FastFame progress list starts, grows and recovers, comparing the records in
 * memory with the text saved in the preferences. The list reads its saved form on first use rather
 * than when the component is added, so a test can still change that text after the fixture is
 * built. NextLevel() may append records in memory, while the saved text changes through Save().
 */
#include "game/modes/fastfame/level_data_group.h"

#include "game/core/prefs_helper.h"
#include "tests/game/data/database_test_fixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using DatabaseTests::Mode;
using Fenra::GameMode::FastFame::LevelDataGroup;
using Fenra::PrefsHelper;

class FastFameLevelDataGroupTest : public DatabaseTests::DatabaseFixture {
 protected:
  FastFameLevelDataGroupTest() { group_ = storeNode_->AddChild("FastFame")->AddComponent<LevelDataGroup>(); }

  std::string Statuses() const {
    std::string letters;
    // Any status other than Closed reads as D, which is enough to recognise a fresh list.
    for (const auto& record : group_->levelDatas) letters += record->status == Status::Closed ? 'C' : 'D';
    return letters;
  }

  LevelDataGroup* group_ = nullptr;
};

TEST_F(FastFameLevelDataGroupTest, AnAbsentListStartsWithFiveClosedRecordsNumberedByPosition) {
  EXPECT_EQ(group_->gameMode, Mode::FastFame);
  EXPECT_EQ(group_->groupID, "");
  // This call has to come before the look at levelDatas, as it is what fills the list here.
  const auto next = group_->NextLevel();
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(next->levelID, "0");
  EXPECT_EQ(next->levelIndex, 0);
  ASSERT_EQ(group_->levelDatas.size(), 5u);
  for (int i = 0; i < 5; ++i) {
    const auto& record = group_->levelDatas[static_cast<std::size_t>(i)];
    EXPECT_EQ(record->levelID, std::to_string(i));
    EXPECT_EQ(record->levelIndex, i);
    EXPECT_EQ(record->levelMode, "");
    EXPECT_EQ(record->status, Status::Closed);
    ASSERT_TRUE(record->completeStats.has_value());
    EXPECT_TRUE(record->completeStats->empty());
    ASSERT_TRUE(record->rewards.has_value());
  }
  // A mode without a saved list reads as "-".
  EXPECT_EQ(PrefsHelper::GetGameModeLevelDatas(Mode::FastFame, "", ""), "-") << "nothing is saved by the first read";
}

TEST_F(FastFameLevelDataGroupTest, FiveCompletedRecordsGetFiveMoreAndTheSixthIsServed) {
  // Loads the five records first; otherwise the loop could find nothing to complete.
  group_->Initialize();
  for (const auto& record : group_->levelDatas) record->status = Status::Completed;
  group_->Save();
  const std::string saved = PrefsHelper::GetGameModeLevelDatas(Mode::FastFame, "", "");

  // A second component has no records in memory yet, so it must build its list from the saved
  // text.
  auto* reloaded = storeNode_->AddChild("Reloaded")->AddComponent<LevelDataGroup>();
  const auto next = reloaded->NextLevel();
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(next->levelID, "5");
  EXPECT_EQ(next->levelIndex, 5);
  // With 0 to 4 completed no record is left to play, so five more are numbered on from the end, 5
  // to 9.
  ASSERT_EQ(reloaded->levelDatas.size(), 10u);
  for (int i = 5; i < 10; ++i) {
    EXPECT_EQ(reloaded->levelDatas[static_cast<std::size_t>(i)]->levelID, std::to_string(i));
    EXPECT_EQ(reloaded->levelDatas[static_cast<std::size_t>(i)]->status, Status::Closed);
  }
  EXPECT_EQ(reloaded->GetLevelCount(Status::Completed), 5);
  EXPECT_EQ(reloaded->LevelCount(), 10);
  EXPECT_EQ(PrefsHelper::GetGameModeLevelDatas(Mode::FastFame, "", ""), saved)
      << "the appended records wait for the next stored result";
}

TEST_F(FastFameLevelDataGroupTest, AnUnreadableSavedListIsKeptAsideAndTheListStartsAfresh) {
  // The text opens a JSON array and breaks off, so parsing it fails.
  PrefsHelper::SetGameModeLevelDatas(Mode::FastFame, "", "[{broken", "");
  const auto next = group_->NextLevel();
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(next->levelIndex, 0);
  EXPECT_EQ(Statuses(), "CCCCC");
  std::string backup;
  for (const auto& line : log_.Lines()) {
    const auto at = line.message.find("kept as '");
    if (at == std::string::npos || line.level != Engine::LogLevel::Error) continue;
    // The searched phrase, with its opening quote, is 9 characters long, so start is the first
    // character of the key and the next quote ends it.
    const auto start = at + 9;
    backup = line.message.substr(start, line.message.find('\'', start) - start);
  }
  ASSERT_FALSE(backup.empty()) << "the error names the backup key";
  EXPECT_NE(backup, "_FastFame_");
  // The broken text must survive unchanged, so that a later save of the fresh list does not lose
  // it.
  EXPECT_EQ(store_.GetString(backup), "[{broken");
}

}  // namespace
