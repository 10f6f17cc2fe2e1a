/*
 * Pins the play screen's rules as plain functions, with no scene or clock. Two scores are kept
 * apart: the running score, changed pick by pick and never below zero, and the grade score,
 * computed from counted picks and allowed to go negative. The second leads to a grade through a
 * row chosen by the number of graded answers. The remaining tests fix which answers become cards
 * or words and in which order. Integer limits matter throughout: scores stop at the ends of the
 * range instead of wrapping.
 */
#include "game/modes/main/play_canvas_rules.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace {

namespace Rules = Fenra::GameMode::Main::PlayCanvasRules;
using Fenra::GameMode::Main::Answer;
using Fenra::GameMode::Main::UserAnswer;

constexpr int kMax = std::numeric_limits<int>::max();
constexpr int kMin = std::numeric_limits<int>::min();

// Reduces answers to their texts so that an expected order can be written as a list of words.
std::vector<std::string> Texts(const std::vector<Answer>& answers) {
  std::vector<std::string> texts;
  for (const Answer& answer : answers) texts.push_back(answer.text);
  return texts;
}

// One pick: the score before it, its result, whether points are doubled, and the score expected
// after it.
struct PickCase {
  const char* name;
  int score;
  AnswerState result;
  bool doubled;
  int after;
};

class PlayCanvasRulesPickTest : public ::testing::TestWithParam<PickCase> {};

TEST_P(PlayCanvasRulesPickTest, AddsThePicksPointsNeverBelowZeroAndStopsAtTheTop) {
  const PickCase& c = GetParam();
  EXPECT_EQ(Rules::ScoreAfterPick(c.score, c.result, c.doubled), c.after);
}

// Doubling applies to gains only: 10 + 2 * 100 gives 210, while a wrong pick takes 40 to 30 either
// way. At the bottom 5 - 10 is raised to 0. Near the top, kMax - 150 + 200 would overflow and must
// give kMax.
INSTANTIATE_TEST_SUITE_P(
    Picks, PlayCanvasRulesPickTest,
    ::testing::Values(PickCase{"Perfect", 10, AnswerState::Perfect, false, 110},
                      PickCase{"Good", 10, AnswerState::Good, false, 35},
                      PickCase{"Wrong", 40, AnswerState::Wrong, false, 30},
                      PickCase{"WrongFloorsAtZero", 5, AnswerState::Wrong, false, 0},
                      PickCase{"PerfectDoubled", 10, AnswerState::Perfect, true, 210},
                      PickCase{"GoodDoubled", 10, AnswerState::Good, true, 60},
                      PickCase{"WrongIsNeverDoubled", 40, AnswerState::Wrong, true, 30},
                      PickCase{"NoResultAddsNothing", 40, AnswerState::Selected, true, 40},
                      PickCase{"SaturatesAtTheTop", kMax - 50, AnswerState::Perfect, false, kMax},
                      PickCase{"SaturatesDoubled", kMax - 150, AnswerState::Perfect, true, kMax},
                      PickCase{"AtTheTopAlready", kMax, AnswerState::Good, true, kMax}),
    [](const ::testing::TestParamInfo<PickCase>& testCase) { return std::string(testCase.param.name); });

// Results that are not an answer's rating, None and Selected, are worth nothing.
TEST(PlayCanvasRulesTest, APickIsWorthAHundredTwentyFiveOrMinusTen) {
  EXPECT_EQ(Rules::PointsOf(AnswerState::Perfect), 100);
  EXPECT_EQ(Rules::PointsOf(AnswerState::Good), 25);
  EXPECT_EQ(Rules::PointsOf(AnswerState::Wrong), -10);
  EXPECT_EQ(Rules::PointsOf(AnswerState::None), 0);
  EXPECT_EQ(Rules::PointsOf(AnswerState::Selected), 0);
}

TEST(PlayCanvasRulesTest, CountsPicksByResultAndScoresThemForTheGrade) {
  const std::vector<UserAnswer> picks = {{"a", AnswerState::Perfect}, {"x", AnswerState::Wrong},
                                         {"b", AnswerState::Good},    {"c", AnswerState::Good},
                                         {"y", AnswerState::Wrong},   {"d", AnswerState::Perfect}};
  const Rules::PickCounts counts = Rules::CountPicks(picks);
  EXPECT_EQ(counts.perfect, 2);
  EXPECT_EQ(counts.good, 2);
  EXPECT_EQ(counts.wrong, 2);
  // 2 * 100 + 2 * 25 - 2 * 10 = 230.
  EXPECT_EQ(Rules::AnswerScore(counts), 230);
  // S has no floor, unlike the score.
  EXPECT_EQ(Rules::AnswerScore({0, 0, 3}), -30);
}

TEST(PlayCanvasRulesTest, TheGradeScoreStopsAtTheEndsOfTheIntRange) {
  // The product alone is about twice kMax, so multiplying in int would already overflow.
  EXPECT_EQ(Rules::AnswerScore({kMax / 50, 0, 0}), kMax);
  // Here each product still fits, and only their sum goes past the top. Limiting the products one
  // by one would not be enough.
  EXPECT_EQ(Rules::AnswerScore({kMax / 100, kMax / 25, 0}), kMax);
  // Ten times kMax below zero lies under kMin, so the lower end needs the same limit.
  EXPECT_EQ(Rules::AnswerScore({0, 0, kMax}), kMin);
  // Past the top of every row: E.
  EXPECT_EQ(Rules::Grade(6, Rules::AnswerScore({kMax / 50, 0, 0}), 3), 4);
}

// The number of graded answers picks the row and the score picks the place in it; grade runs from
// 0 for A to 4 for E.
struct GradeCase {
  const char* name;
  int answers;
  int score;
  int levelIndex;
  int grade;
};

class PlayCanvasRulesGradeTest : public ::testing::TestWithParam<GradeCase> {};

TEST_P(PlayCanvasRulesGradeTest, LooksTheScoreUpInTheRowOfTheGradedAnswers) {
  const GradeCase& c = GetParam();
  EXPECT_EQ(Rules::Grade(c.answers, c.score, c.levelIndex), c.grade);
}

// The six-answer cases sit on the edges: 415 is still A and 414 is B, 85 is D and 84 is E. Above
// the row's top, 601 falls to E as well. Three answers, or level index 0, give B whatever the
// score, and a count without a row gives E.
INSTANTIATE_TEST_SUITE_P(
    Grades, PlayCanvasRulesGradeTest,
    ::testing::Values(GradeCase{"SixPerfect", 6, 600, 3, 0}, GradeCase{"SixLowestA", 6, 415, 3, 0},
                      GradeCase{"SixHighestB", 6, 414, 3, 1}, GradeCase{"SixLowestD", 6, 85, 3, 3},
                      GradeCase{"SixBelowD", 6, 84, 3, 4}, GradeCase{"SixAboveA", 6, 601, 3, 4},
                      GradeCase{"FourPerfectWrongGoodGood", 4, 140, 3, 3}, GradeCase{"FourLowestC", 4, 175, 3, 2},
                      GradeCase{"FiveGoodGoodGoodGoodPerfect", 5, 200, 3, 2}, GradeCase{"FiveHighestA", 5, 500, 3, 0},
                      GradeCase{"ThreeIsAlwaysB", 3, -30, 3, 1}, GradeCase{"FirstLevelIsAlwaysB", 6, 600, 0, 1},
                      GradeCase{"SevenHasNoRow", 7, 600, 3, 4}, GradeCase{"TwoHasNoRow", 2, 200, 3, 4}),
    [](const ::testing::TestParamInfo<GradeCase>& testCase) { return std::string(testCase.param.name); });

TEST(PlayCanvasRulesTest, GradedAnswersAreThoseRatedNeitherZeroNorMinusOne) {
  const std::vector<Answer> answers = {{"a", 40}, {"b", 10}, {"decoy", 0}, {"hidden", -2}, {"ignored", -1}, {"deep", -7}};
  // The negative rates -2 and -7 count; only 0 and -1 are left out. That keeps a, b, hidden and
  // deep.
  EXPECT_EQ(Rules::GradedAnswerCount(answers), 4);
}

TEST(PlayCanvasRulesTest, TheFirstLevelsPointIsFixed) {
  EXPECT_EQ(Rules::LevelPoint(610, 0), Rules::kFirstLevelPoint);
  // The literal guards the constant's value, which the line above would not notice changing.
  EXPECT_EQ(Rules::LevelPoint(0, 0), 125);
  EXPECT_EQ(Rules::LevelPoint(610, 1), 610);
}

TEST(PlayCanvasRulesTest, CardsAreTheRatedAnswersBestFirstWithTiesInContentOrder) {
  const std::vector<Answer> answers = {{"d1", 0}, {"low", 10}, {"tieA", 30}, {"hidden", -2}, {"high", 40}, {"tieB", 30}};
  // Zero and negative rates get no card. The two answers rated 30 keep their content order, so the
  // sort has to be stable.
  EXPECT_EQ(Texts(Rules::Cards(answers)), (std::vector<std::string>{"high", "tieA", "tieB", "low"}));
}

// Words keep the zero-rated decoys that cards drop, but still leave out the answer rated -2.
TEST(PlayCanvasRulesTest, WordsAreInRateOrderOnTheFirstLevelAndInKeyOrderElsewhere) {
  const std::vector<Answer> answers = {{"d1", 0}, {"low", 10}, {"hidden", -2}, {"high", 40}, {"d2", 0}};
  int draws = 0;
  const auto counting = [&draws] { return ++draws; };
  EXPECT_EQ(Texts(Rules::Words(answers, 0, counting)), (std::vector<std::string>{"high", "low", "d1", "d2"}));
  EXPECT_EQ(draws, 0) << "the first level draws no keys";

  // One key per word, drawn in content order: d1 50, low 7, high 50, d2 3.
  const std::vector<int> keys = {50, 7, 50, 3};
  std::size_t next = 0;
  // Sorted by key this gives 3, 7, 50, 50, so d2 and low come first. The equal keys leave d1 ahead
  // of high, as in the content.
  EXPECT_EQ(Texts(Rules::Words(answers, 4, [&] { return keys[next++]; })),
            (std::vector<std::string>{"d2", "low", "d1", "high"}));
  // All four keys were used, one for each word; the hidden answer must not draw one.
  EXPECT_EQ(next, keys.size());
  // An empty key source is allowed and leaves the words in content order.
  EXPECT_EQ(Texts(Rules::Words(answers, 4, {})), (std::vector<std::string>{"d1", "low", "high", "d2"}));
}

}  // namespace
