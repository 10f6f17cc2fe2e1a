/*
 * Checks which level content is accepted for a run, and what the search for a playable level does
 * with content that is not. FromResource() either gives a typed level or logs an error and returns
 * null. InitialCanvas::NextPlayableLevel() builds on that: it locks the record of a refused level,
 * saves the list and tries the next record, up to a limit. Content that is absent altogether ends
 * the search without locking anything.
 */
#include "game/modes/fastfame/level_resource.h"

#include "tests/game/modes/fastfame/fastfame_fixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Fenra::GameMode::FastFame::InitialCanvas;
using Fenra::GameMode::FastFame::LevelResource;
using DatabaseTests::Mode;
using FastFameTests::LevelJson;

struct ContentCase {
  const char* name;
  std::string json;
  bool accepted;
};

class FastFameContentTest : public ::testing::TestWithParam<ContentCase> {};

TEST_P(FastFameContentTest, ContentIsReadOnlyWhenItFitsTheRunScreen) {
  const ContentCase& c = GetParam();
  Fenra::GameMode::LevelResource raw;
  raw.index = 4;
  raw.path = "levels/fastfame/en/level_004.json";
  raw.content = nlohmann::ordered_json::parse(c.json);
  // The capture has to exist before FromResource() runs, or the refusal would go unrecorded.
  TestSupport::CaptureLog log;
  const auto content = LevelResource::FromResource(raw);
  EXPECT_EQ(content != nullptr, c.accepted);
  if (content == nullptr) {
    EXPECT_TRUE(log.Contains("level_004.json", Engine::LogLevel::Error)) << "the refusal names the asset";
    return;
  }
  EXPECT_EQ(log.CountErrors(), 0);
  EXPECT_EQ(content->index, 4);
  EXPECT_EQ(content->question, raw.content["question"].get<std::string>());
  ASSERT_EQ(content->steps.size(), raw.content["steps"].size());
  EXPECT_EQ(content->steps.back().correctAnswer, raw.content["steps"].back()["correctAnswer"].get<std::string>());
  ASSERT_EQ(content->steps[0].wrongAnswers.size(), 3u);
  // LevelJson names a wrong answer by step and position, so "wrong02" is the third one of step 0;
  // finding it here shows that the order is kept.
  EXPECT_EQ(content->steps[0].wrongAnswers[2], "wrong02");
}

// The step counts sit on both sides of the limits: 1 and 5 pass, 0 and 6 do not. Wrong answers
// must be exactly three, so 2 and 4 are both refused. WrongNotTexts has the right count with a
// number in the middle, so a check of the size alone would accept it.
INSTANTIATE_TEST_SUITE_P(
    Levels, FastFameContentTest,
    ::testing::Values(
        ContentCase{"ThreeSteps", LevelJson(4, 3, 3), true}, ContentCase{"OneStep", LevelJson(4, 1, 3), true},
        ContentCase{"FiveSteps", LevelJson(4, 5, 3), true}, ContentCase{"NoStep", LevelJson(4, 0, 3), false},
        ContentCase{"SixSteps", LevelJson(4, 6, 3), false}, ContentCase{"TwoWrong", LevelJson(4, 3, 2), false},
        ContentCase{"FourWrong", LevelJson(4, 3, 4), false},
        ContentCase{"NoQuestion", R"({"index": 4, "steps": []})", false},
        ContentCase{"StepsNotAList", R"({"question": "q", "steps": 3})", false},
        ContentCase{"WrongNotTexts",
                    R"({"question": "q", "steps": [{"correctAnswer": "a", "wrongAnswers": ["b", 2, "c"]}]})", false},
        ContentCase{"NoCorrect", R"({"question": "q", "steps": [{"wrongAnswers": ["b", "c", "d"]}]})", false},
        ContentCase{"NotAnObject", R"(["q"])", false}),
    [](const ::testing::TestParamInfo<ContentCase>& tested) { return std::string(tested.param.name); });

TEST(FastFameContentLimitsTest, TheLimitsFollowTheRunScreensButtonsAndRows) {
  // One button carries the correct answer and the others the wrong ones, so a change in the number
  // of buttons changes what content must supply.
  EXPECT_EQ(Fenra::GameMode::FastFame::kWrongAnswersPerStep, Fenra::GameMode::FastFame::kWordButtonCount - 1);
  EXPECT_EQ(Fenra::GameMode::FastFame::kMaxStepCount, Fenra::GameMode::FastFame::kAnswerRowCount);
}

class FastFameNextPlayableLevelTest : public FastFameTests::FastFameFixture {};

TEST_F(FastFameNextPlayableLevelTest, ARefusedLevelIsStoredLockedAndTheNextOneIsServed) {
  // Level 0 has two wrong answers and level 1 has seven steps, so index 2 is the first that fits.
  SetLevels({LevelJson(0, 3, 2), LevelJson(1, 7, 3), LevelJson(2, 4, 3)});
  const auto record = InitialCanvas::NextPlayableLevel();
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->levelIndex, 2);
  EXPECT_EQ(Statuses(), "LLCCC");
  EXPECT_TRUE(log_.Contains("FastFame level 0 is skipped", Engine::LogLevel::Error));
  EXPECT_TRUE(log_.Contains("FastFame level 1 is skipped", Engine::LogLevel::Error));
  // Parsed from the saved text, because the records in memory would show the locks even if nothing
  // had been stored.
  const auto saved = Fenra::Classes::ParseJsonText<DatabaseTests::LevelDataList>(
      Fenra::PrefsHelper::GetGameModeLevelDatas(Mode::FastFame, "", ""));
  ASSERT_TRUE(saved.has_value()) << "the skips are saved, so the player is never served them again";
  EXPECT_EQ((*saved)[1]->status, Status::Locked);

  // The next list read from the saved form serves the same level.
  const auto again = InitialCanvas::NextPlayableLevel();
  ASSERT_NE(again, nullptr);
  // Serving a record does not use it up: it stays Closed until a result is stored, so asking again
  // gives index 2 again.
  EXPECT_EQ(again->levelIndex, 2);
}

TEST_F(FastFameNextPlayableLevelTest, WhenEveryLevelIsRefusedThePlayGivesUpAfterItsLimit) {
  // One asset is enough: the records after the first find no playable content either.
  SetLevels({LevelJson(0, 0, 3)});
  EXPECT_EQ(InitialCanvas::NextPlayableLevel(), nullptr);
  const std::string statuses = Statuses();
  EXPECT_EQ(static_cast<int>(std::count(statuses.begin(), statuses.end(), 'L')), InitialCanvas::kMaxRefusedLevels);
  // Together with the count above, this shows that no record was appended after the last refusal.
  // As records are added in fives, it holds only while the limit is a multiple of five.
  EXPECT_EQ(statuses.size(), static_cast<std::size_t>(InitialCanvas::kMaxRefusedLevels));
  EXPECT_TRUE(log_.Contains("in a row was refused", Engine::LogLevel::Error));
}

TEST_F(FastFameNextPlayableLevelTest, MissingContentSkipsNothing) {
  SetLevels({});
  EXPECT_EQ(InitialCanvas::NextPlayableLevel(), nullptr);
  // Missing content says nothing about the levels themselves. Locking them would cost the player
  // levels that become playable once the content is there.
  EXPECT_EQ(Statuses(), "CCCCC");
  EXPECT_TRUE(log_.Contains("has no content", Engine::LogLevel::Error));
}

}  // namespace
