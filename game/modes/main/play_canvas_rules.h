#pragma once

#include "game/data/enums.h"
#include "game/modes/main/answer.h"
#include "game/modes/main/play_canvas_user_answer.h"

#include <functional>
#include <vector>

// The scoring and grading rules of the Main play screen, free of any scene: what a pick is worth,
// how the score moves, which answers are cards and words, and the grade of a finished level. Sums
// stop at the ends of the int range instead of wrapping.
namespace Fenra::GameMode::Main::PlayCanvasRules {

// The score at the set-up of every level.
inline constexpr int kStartPoint = 10;
// The "Point" of the first level (levelIndex 0), whatever its picks scored.
inline constexpr int kFirstLevelPoint = 125;

// Points of a pick: Perfect 100, Good 25, Wrong -10; 0 for a state that is no result.
int PointsOf(AnswerState result);

// The score after a pick: its points, twice for a Perfect or Good pick while double points are
// active (a Wrong pick costs 10 either way), and never below 0.
int ScoreAfterPick(int score, AnswerState result, bool doubled);

// The picks of a level by result.
struct PickCounts {
  int perfect = 0;
  int good = 0;
  int wrong = 0;
};
PickCounts CountPicks(const std::vector<UserAnswer>& picks);

// The grade's S: 100 per Perfect, 25 per Good, -10 per Wrong pick, whatever double points added and
// without the score's floor.
int AnswerScore(const PickCounts& picks);

// The grade's n: the answers whose rate is neither 0 nor -1 (normally the cards, plus the hidden
// answers rated -2 or lower).
int GradedAnswerCount(const std::vector<Answer>& answers);

// The grade, 0 (A) to 4 (E): B on three graded answers and on the first level; else S looked up
// in the row of n (4, 5 or 6; bounds inclusive); E outside every range and for any other n.
int Grade(int gradedAnswers, int answerScore, int levelIndex);

// The level's "Point" stat: the score, or kFirstLevelPoint on the first level.
int LevelPoint(int score, int levelIndex);

// The cards: the answers rated above 0, best first, ties in content order.
std::vector<Answer> Cards(const std::vector<Answer>& answers);

// The words on the buttons, in button order: the answers rated 0 or more. On the first level by
// rate, highest first; on the others by a key drawn for each word (0 to 99, drawn once per word in
// content order), lowest first; without drawKey in content order. Ties keep content order.
std::vector<Answer> Words(const std::vector<Answer>& answers, int levelIndex, const std::function<int()>& drawKey);

}  // namespace Fenra::GameMode::Main::PlayCanvasRules
