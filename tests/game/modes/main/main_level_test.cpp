/*
 * Covers the list of Main levels and the reading of their content. The list tests run a
 * LevelDataGroup over a preferences store of their own: NextLevel hands out a level, Override puts
 * its result into the list, ForceSetLevel rewrites the statuses, and the saved text is read back
 * to see what was really stored. The content tests turn text/rate lines and loaded JSON into
 * answers, and check that bad input is reported in the log.
 */
#include "game/modes/main/level_data_group.h"

#include "engine/node.h"
#include "engine/prefs_store.h"
#include "game/core/prefs_helper.h"
#include "game/modes/main/answer.h"
#include "game/modes/main/level_resource.h"
#include "tests/support/capture_log.h"
#include "tests/support/test_host.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using Fenra::Classes::LevelData;
using Fenra::Classes::LevelDataList;
using Fenra::GameMode::Main::Answer;
using Fenra::GameMode::Main::LevelDataGroup;
using Fenra::GameMode::Main::LevelResource;
using Fenra::PrefsHelper;
using Mode = Enums::GameMode::GameMode;

// One letter per record: C(losed), D (completed), O(pen), L(ocked).
std::string Statuses(const LevelDataList& list) {
  // A status outside these four would add no letter, leaving the string shorter than the list.
  std::string letters;
  for (const auto& record : list) {
    switch (record->status) {
      case Status::Closed: letters += 'C'; break;
      case Status::Completed: letters += 'D'; break;
      case Status::Open: letters += 'O'; break;
      case Status::Locked: letters += 'L'; break;
    }
  }
  return letters;
}

class MainLevelDataGroupTest : public ::testing::Test {
 protected:
  MainLevelDataGroupTest() {
    // The store is swapped before the group is created, so whatever the group reads or saves goes
    // to this test's own store.
    previous_ = Engine::PrefsStore::SetCurrent(&store_);
    group_ = host_->CreateNode("MainLevelDataGroup")->AddComponent<LevelDataGroup>();
  }
  // This body runs before the members are destroyed, so the current store no longer points to
  // store_ when store_ goes away.
  ~MainLevelDataGroupTest() override { Engine::PrefsStore::SetCurrent(previous_); }

  static std::string Saved() { return PrefsHelper::GetGameModeLevelDatas(Mode::Main, "", ""); }
  static LevelDataList SavedList() {
    // Text that gives no list becomes an empty one, so a size of 0 does not tell nothing saved
    // from unreadable text.
    auto list = Fenra::Classes::ParseJsonText<LevelDataList>(Saved());
    return list.value_or(LevelDataList{});
  }

  // Marks the first `count` records Completed, storing each as the data store does.
  void Complete(int count) {
    for (int i = 0; i < count; ++i) {
      // NextLevel returns a copy, so setting its status alone changes nothing in the list.
      // Override writes it back, and only then does the next pass get the following level.
      auto record = group_->NextLevel();
      ASSERT_NE(record, nullptr);
      record->status = Status::Completed;
      ASSERT_TRUE(group_->Override(*record, true));
    }
  }

  TestSupport::CaptureLog log_;
  Engine::PrefsStore store_;
  Engine::PrefsStore* previous_ = nullptr;
  TestSupport::TestHost host_;
  LevelDataGroup* group_ = nullptr;
};

TEST_F(MainLevelDataGroupTest, AFirstStartServesLevelZeroFromFiveUnsavedRecords) {
  const auto next = group_->NextLevel();
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(next->levelID, "0");
  EXPECT_EQ(next->levelIndex, 0);
  EXPECT_EQ(group_->gameMode, Mode::Main);
  EXPECT_EQ(group_->groupID, "");
  ASSERT_EQ(group_->levelDatas.size(), 5u);
  for (int p = 0; p < 5; ++p) {
    const auto& record = group_->levelDatas[static_cast<std::size_t>(p)];
    EXPECT_EQ(record->levelID, std::to_string(p));
    EXPECT_EQ(record->levelIndex, p);
    EXPECT_EQ(record->levelMode, "");
    EXPECT_EQ(record->status, Status::Closed);
    // Both fields must hold an empty list; a missing value would not do.
    ASSERT_TRUE(record->completeStats.has_value());
    EXPECT_TRUE(record->completeStats->empty());
    ASSERT_TRUE(record->rewards.has_value());
    EXPECT_TRUE(record->rewards->empty());
  }
  EXPECT_EQ(Saved(), "-");
  // The copy is not the record.
  next->status = Status::Completed;
  EXPECT_EQ(group_->levelDatas[0]->status, Status::Closed);
}

TEST_F(MainLevelDataGroupTest, AfterTheFifthCompletedLevelFiveMoreAreAppendedAndTheSixthServed) {
  Complete(5);
  EXPECT_EQ(SavedList().size(), 5u);
  // With all five records Completed there is none left to serve, so this call appends records 5 to
  // 9, numbered on from the old ones, and returns record 5.
  const auto next = group_->NextLevel();
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(next->levelIndex, 5);
  EXPECT_EQ(next->levelID, "5");
  EXPECT_EQ(Statuses(group_->levelDatas), "DDDDDCCCCC");
  EXPECT_EQ(group_->levelDatas[9]->levelID, "9");
  EXPECT_EQ(group_->levelDatas[9]->levelIndex, 9);
  // The appended records are saved only with the next stored result.
  EXPECT_EQ(SavedList().size(), 5u);
}

TEST_F(MainLevelDataGroupTest, ANewGroupReadsTheSavedList) {
  Complete(2);
  // A second group on the same store has only the saved text to go by. The three Closed records
  // come back as well, since the whole list is stored and not just the results.
  auto* reloaded = host_->CreateNode("Reloaded")->AddComponent<LevelDataGroup>();
  const auto next = reloaded->NextLevel();
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(next->levelIndex, 2);
  EXPECT_EQ(Statuses(reloaded->levelDatas), "DDCCC");
}

TEST_F(MainLevelDataGroupTest, AnUnreadableSavedListIsKeptAsideAndTheListStartsAfresh) {
  // The bad text is written after the group was created and is still noticed, so the saved list is
  // read on demand and not only at creation.
  PrefsHelper::SetGameModeLevelDatas(Mode::Main, "", "{not a list", "");
  const auto next = group_->NextLevel();
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(next->levelIndex, 0);
  EXPECT_EQ(group_->levelDatas.size(), 5u);
  EXPECT_TRUE(log_.Contains("unreadable", Engine::LogLevel::Error));
  // The error names the backup key, which holds the text as it was.
  std::string backup;
  for (const auto& line : log_.Lines()) {
    const auto at = line.message.find("kept as '");
    if (at == std::string::npos) continue;
    // The searched text is 9 characters long, quote included, so start is the first character of
    // the key. In "kept as 'abc'", at is 0, start is 9, the closing quote is at 12, and the key is
    // 3 characters.
    const auto start = at + 9;
    backup = line.message.substr(start, line.message.find('\'', start) - start);
  }
  ASSERT_FALSE(backup.empty());
  EXPECT_NE(backup, "_Main_");
  EXPECT_EQ(store_.GetString(backup), "{not a list");
}

// The first two fields are the input: how many levels are completed beforehand and which index is
// then forced. The others are what the list must look like afterwards.
struct ForceCase {
  int completedBefore;
  int index;
  std::size_t count;
  std::string statuses;  // first 15 letters at most
  // One past the forced index in each case: the Open record is passed over and the first Closed
  // one is served.
  int nextIndex;
};

class MainForceSetLevelTest : public MainLevelDataGroupTest, public ::testing::WithParamInterface<ForceCase> {};

TEST_P(MainForceSetLevelTest, MarksLevelsBeforeCompletedTheIndexOpenAndTheRestClosed) {
  const ForceCase& c = GetParam();
  Complete(c.completedBefore);
  // Also ensures that record 0 exists before it is changed below; with completedBefore at 0,
  // nothing in the test has asked for a level yet.
  ASSERT_EQ(group_->LevelCount(), 5);
  // A stat that the forced list must lose.
  auto stat = std::make_shared<Fenra::Classes::LevelCompleteStat>();
  stat->statName = "Point";
  stat->count = 40;
  group_->levelDatas[0]->completeStats->push_back(stat);
  int refreshes = 0;
  // ForceSetLevel is expected to raise this event exactly once, although no language changes, so
  // listeners refresh.
  const auto subscription = PrefsHelper::onSelectedLanguageChanged.Subscribe([&refreshes] { ++refreshes; });

  group_->ForceSetLevel(c.index);

  EXPECT_EQ(group_->levelDatas.size(), c.count);
  // Compares only as many letters as the case gives. For 22 records that is the first 15; the
  // later check against the saved list covers the full length.
  EXPECT_EQ(Statuses(group_->levelDatas).substr(0, c.statuses.size()), c.statuses);
  for (std::size_t p = 0; p < group_->levelDatas.size(); ++p) {
    const auto& record = group_->levelDatas[p];
    EXPECT_EQ(record->levelIndex, static_cast<int>(p));
    EXPECT_EQ(record->levelID, std::to_string(p));
    EXPECT_TRUE(record->completeStats->empty()) << p;
  }
  EXPECT_EQ(Statuses(SavedList()), Statuses(group_->levelDatas));
  EXPECT_EQ(refreshes, 1);
  const auto next = group_->NextLevel();
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(next->levelIndex, c.nextIndex);
}

// Records are added only when the index is not below the five present. Index 5 adds 5 - 5 + 10 =
// 10, making 15; index 12 adds 17, making 22. In the second case levels 0 to 2 were Completed, and
// forcing 1 turns level 1 Open and level 2 Closed.
INSTANTIATE_TEST_SUITE_P(Cases, MainForceSetLevelTest,
                         ::testing::Values(ForceCase{0, 0, 5, "OCCCC", 1},            // nothing appended
                                           ForceCase{3, 1, 5, "DOCCC", 2},            // completed ones reopen
                                           ForceCase{0, 12, 22, "DDDDDDDDDDDDOCC", 13},  // 12 - 5 + 10 appended
                                           ForceCase{0, 5, 15, "DDDDDOCCCC", 6}));    // count == index appends too

TEST_F(MainLevelDataGroupTest, ANegativeForcedLevelChangesNothing) {
  Complete(2);
  int refreshes = 0;
  const auto subscription = PrefsHelper::onSelectedLanguageChanged.Subscribe([&refreshes] { ++refreshes; });
  group_->ForceSetLevel(-1);
  EXPECT_EQ(Statuses(group_->levelDatas), "DDCCC");
  EXPECT_EQ(refreshes, 0);
  EXPECT_TRUE(log_.Contains("negative", Engine::LogLevel::Error));
}

TEST_F(MainLevelDataGroupTest, CountsRecordsByStatus) {
  Complete(2);
  EXPECT_EQ(group_->LevelCount(), 5);
  EXPECT_EQ(group_->GetLevelCount(Status::Completed), 2);
  EXPECT_EQ(group_->GetLevelCount(Status::Closed), 3);
}

// ---- Level content ----------------------------------------------------------------------------

struct GenerateCase {
  const char* name;
  // No value means that no lines were given at all: the call succeeds and the old answers stay.
  std::optional<std::vector<std::string>> lines;
  bool ok;
  // Expected after a failure too. Reading stops at the first bad line and keeps what came before
  // it, so "Towel/35", "Kite/3.5", "Radio/1" leaves only Towel.
  std::vector<Answer> answers;
};

class MainGenerateAnswersTest : public ::testing::TestWithParam<GenerateCase> {};

TEST_P(MainGenerateAnswersTest, BuildsAnswersFromTextSlashRateLines) {
  const GenerateCase& c = GetParam();
  TestSupport::CaptureLog log;
  LevelResource resource;
  // An old answer is put in first to show whether the call replaces the list or leaves it alone.
  resource.answers = {Answer{"Old", 9}};
  EXPECT_EQ(resource.GenerateAnswers(c.lines), c.ok);
  EXPECT_EQ(resource.answers, c.answers);
  EXPECT_EQ(log.CountErrors(), c.ok ? 0 : 1);
}

// Parts after the second are ignored, so "Ice cream/12/x" gives a rate of 12, and negative rates
// are kept as they are. A line without a slash or with a fractional rate makes the call fail.
INSTANTIATE_TEST_SUITE_P(
    Lines, MainGenerateAnswersTest,
    ::testing::Values(
        GenerateCase{"CardsAndDecoy", std::vector<std::string>{"Towel/35", "Sunscreen/20", "Kite/0"}, true,
                     {{"Towel", 35}, {"Sunscreen", 20}, {"Kite", 0}}},
        GenerateCase{"Missing", std::nullopt, true, {{"Old", 9}}},
        GenerateCase{"NegativeAndExtraPart", std::vector<std::string>{"Hidden/-2", "Ice cream/12/x"}, true,
                     {{"Hidden", -2}, {"Ice cream", 12}}},
        GenerateCase{"NoSlash", std::vector<std::string>{"Towel/35", "Sunscreen"}, false, {{"Towel", 35}}},
        GenerateCase{"RateNotAnInt", std::vector<std::string>{"Towel/35", "Kite/3.5", "Radio/1"}, false,
                     {{"Towel", 35}}}),
    [](const ::testing::TestParamInfo<GenerateCase>& testCase) { return std::string(testCase.param.name); });

TEST(MainLevelResourceTest, ReadsQuestionAndAnswersFromTheLoadedAsset) {
  Fenra::GameMode::LevelResource loaded;
  loaded.index = 4;
  loaded.path = "levels/main/en/level_004.json";
  loaded.content = nlohmann::ordered_json::parse(
      R"({"index":4,"question":"Name a fruit","answers":[{"text":"Apple","rate":40},{"text":"Chair","rate":0},{"text":"Kiwi","rate":-2}]})");
  const auto main = LevelResource::FromResource(loaded);
  ASSERT_NE(main, nullptr);
  EXPECT_EQ(main->index, 4);
  EXPECT_EQ(main->path, loaded.path);
  EXPECT_EQ(main->question, "Name a fruit");
  EXPECT_EQ(main->answers, (std::vector<Answer>{{"Apple", 40}, {"Chair", 0}, {"Kiwi", -2}}));
}

TEST(MainLevelResourceTest, ContentWithoutTheMainFieldsReadsAsNoneWithAnError) {
  // In turn: no question, no answers, an answer without a rate, a rate given as a string, and an
  // array at the top level. The string "12" is not converted to a number; each text must give null
  // and a logged error.
  for (const char* text : {R"({"answers":[]})", R"({"question":"Q"})", R"({"question":"Q","answers":[{"text":"A"}]})",
                           R"({"question":"Q","answers":[{"text":"A","rate":"12"}]})", R"([1,2])"}) {
    SCOPED_TRACE(text);
    // A new log for each text, so an error from an earlier one cannot satisfy the check.
    TestSupport::CaptureLog log;
    Fenra::GameMode::LevelResource loaded;
    loaded.path = "levels/bad.json";
    loaded.content = nlohmann::ordered_json::parse(text);
    EXPECT_EQ(LevelResource::FromResource(loaded), nullptr);
    EXPECT_TRUE(log.Contains("LevelResource.FromResource() --> the level content 'levels/bad.json' cannot be read",
                             Engine::LogLevel::Error));
  }
}

}  // namespace
