/*
 * Turns the picks and answers of a level into scores, grades and lists with functions that keep no
 * state between calls. The running score moves one pick at a time through ScoreAfterPick. The
 * grade takes a separate path: CountPicks feeds AnswerScore, and that sum goes into Grade together
 * with GradedAnswerCount. Cards and Words filter the same answers by different limits, so an
 * answer rated 0 gets a word button but no card.
 */
#include "game/modes/main/play_canvas_rules.h"

#include "game/util/saturating.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace Fenra::GameMode::Main::PlayCanvasRules {
namespace {

// One row of the grade table: the inclusive S range of A, B, C and D for n graded answers.
struct GradeRow {
  int answers;
  int low[4];
  int high[4];
};

// Within a row each high is one below the low of the next better grade, so no S falls between two
// grades; keep that when changing a bound. With n = 4, two Perfect picks and one Good give S =
// 225, which lies in 215 to 324 and so returns index 1, B.
constexpr GradeRow kGradeRows[] = {
    {4, {325, 215, 175, 115}, {400, 324, 214, 174}},
    {5, {400, 275, 165, 90}, {500, 399, 274, 164}},
    {6, {415, 315, 190, 85}, {600, 414, 314, 189}},
};

constexpr int kGradeB = 1;
constexpr int kGradeE = 4;

// Strictly greater, so equal rates count as equivalent and stable_sort leaves them in content
// order.
bool HigherRate(const Answer& a, const Answer& b) { return a.rate > b.rate; }

}  // namespace

int PointsOf(AnswerState result) {
  switch (result) {
    case AnswerState::Perfect:
      return 100;
    case AnswerState::Good:
      return 25;
    case AnswerState::Wrong:
      return -10;
    default:
      return 0;
  }
}

int ScoreAfterPick(int score, AnswerState result, bool doubled) {
  const int points = PointsOf(result);
  const bool doubles = doubled && points > 0;
  // From a score of 10, a doubled Perfect gives 10 + 200 = 210. From 5, a Wrong pick gives -5,
  // which the last line raises to 0.
  const int gained = doubles ? Saturating::Multiply(points, 2) : points;
  return std::max(Saturating::Add(score, gained), 0);
}

PickCounts CountPicks(const std::vector<UserAnswer>& picks) {
  PickCounts counts;
  for (const UserAnswer& pick : picks) {
    switch (pick.state) {
      case AnswerState::Perfect:
        ++counts.perfect;
        break;
      case AnswerState::Good:
        ++counts.good;
        break;
      case AnswerState::Wrong:
        ++counts.wrong;
        break;
      default:
        break;
    }
  }
  return counts;
}

int AnswerScore(const PickCounts& picks) {
  const int perfect = Saturating::Multiply(picks.perfect, PointsOf(AnswerState::Perfect));
  const int good = Saturating::Multiply(picks.good, PointsOf(AnswerState::Good));
  const int wrong = Saturating::Multiply(picks.wrong, PointsOf(AnswerState::Wrong));
  return Saturating::Add(Saturating::Add(perfect, good), wrong);
}

int GradedAnswerCount(const std::vector<Answer>& answers) {
  return static_cast<int>(
      std::count_if(answers.begin(), answers.end(), [](const Answer& answer) { return answer.rate != 0 && answer.rate != -1; }));
}

int Grade(int gradedAnswers, int answerScore, int levelIndex) {
  // Must come before the lookup: the table has no row for 3, so that count would otherwise end as
  // E.
  if (gradedAnswers == 3 || levelIndex == 0) return kGradeB;
  for (const GradeRow& row : kGradeRows) {
    if (row.answers != gradedAnswers) continue;
    for (int grade = 0; grade < 4; ++grade) {
      if (answerScore >= row.low[grade] && answerScore <= row.high[grade]) return grade;
    }
  }
  return kGradeE;
}

int LevelPoint(int score, int levelIndex) { return levelIndex == 0 ? kFirstLevelPoint : score; }

std::vector<Answer> Cards(const std::vector<Answer>& answers) {
  std::vector<Answer> cards;
  std::copy_if(answers.begin(), answers.end(), std::back_inserter(cards), [](const Answer& answer) { return answer.rate > 0; });
  std::stable_sort(cards.begin(), cards.end(), HigherRate);
  return cards;
}

std::vector<Answer> Words(const std::vector<Answer>& answers, int levelIndex, const std::function<int()>& drawKey) {
  std::vector<Answer> words;
  std::copy_if(answers.begin(), answers.end(), std::back_inserter(words), [](const Answer& answer) { return answer.rate >= 0; });
  if (levelIndex == 0) {
    std::stable_sort(words.begin(), words.end(), HigherRate);
    return words;
  }
  if (!drawKey) return words;
  std::vector<std::pair<int, Answer>> keyed;
  keyed.reserve(words.size());
  // Each key is drawn once, before sorting, because a comparator that drew numbers itself would
  // give no consistent order. Keys 40, 7, 40 put the second word first, then the first, then the
  // third.
  for (Answer& word : words) keyed.emplace_back(drawKey(), std::move(word));
  std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  words.clear();
  for (auto& entry : keyed) words.push_back(std::move(entry.second));
  return words;
}

}  // namespace Fenra::GameMode::Main::PlayCanvasRules
