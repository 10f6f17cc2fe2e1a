/*
 * Plays whole runs on the screen that PlayFixture builds and checks the reported record, the
 * analytics and the buttons. A run is StartRun followed by one Pick per step, and Pick returns
 * only when the pick is over, so the checks after it read settled state. Won and lost runs both
 * arrive through onSuccess and differ in their Point stat, while quitting arrives through
 * onFailed. The FastFameContent tests need no scene, because they call static functions of
 * PlayCanvas.
 */
#include "game/core/analytics_events.h"
#include "game/modes/fastfame/answer_sample.h"
#include "game/modes/fastfame/selection_result_sample.h"
#include "game/ui/ui_element.h"
#include "tests/game/modes/fastfame/play_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace FastFamePlayTests {
namespace {

namespace Events = Fenra::AnalyticsEvents;
using Fenra::GameMode::FastFame::kAnswerRows;
using Fenra::GameMode::FastFame::kWordButtons;

// Reads only the look asked for and does not check that the other one is hidden. The step indexes
// the samples without a bounds check, so it has to stay below kAnswerRows.
bool MarkShows(const PlayCanvas* play, int step, bool correct) {
  const auto* mark = play->selectionResultSamples[static_cast<std::size_t>(step)].Get();
  const Fenra::UI::UIElement* look = (correct ? mark->isCorrect : mark->isWrong).Get();
  return look->GetNode()->ActiveSelf();
}

// The points belong to the whole run and do not grow with its length: at streak 0, one step and
// three steps both give 10.
struct WinCase {
  int streak;
  int steps;
  int point;
};

class FastFameWonRun : public PlayFixture, public ::testing::WithParamInterface<WinCase> {};

TEST_P(FastFameWonRun, ScoresTheStreaksMultiplierTimesTenAndReportsSuccess) {
  const WinCase c = GetParam();
  StartRun(Level(c.steps), c.streak);
  // Dividing by ten gets the multiplier back from the expected points, so 50 points at streak 3
  // means the text "X5".
  EXPECT_EQ(play_->multiplierText->GetText(), "X" + std::to_string(c.point / 10));
  for (int i = 0; i < c.steps; ++i) {
    ASSERT_EQ(play_->stepIndex, i);
    EXPECT_TRUE(play_->answerSamples[static_cast<std::size_t>(i)]->selectedObject->ActiveSelf())
        << "the current step's row is marked";
    Pick("right" + std::to_string(i));
    EXPECT_TRUE(MarkShows(play_, i, true));
    EXPECT_FALSE(play_->answerSamples[static_cast<std::size_t>(i)]->onHiddenElement->IsActive())
        << "the found word is uncovered";
  }
  ASSERT_EQ(successes_, 1);
  EXPECT_EQ(failures_, 0);
  EXPECT_EQ(reported_->status, Status::Completed);
  EXPECT_EQ(Stat("Point"), c.point);
  EXPECT_EQ(Stat("ShowContinue"), 0);
  EXPECT_EQ(Fenra::PrefsHelper::FastFameLevel(), c.streak) << "the result screen raises the streak, not the run";
  // Each right pick sends two events in this order, so a run of three steps gives six names.
  // StartRun has cleared the recorder by then, which keeps events from showing the screen out of
  // the list.
  std::vector<std::string> expected;
  for (int i = 0; i < c.steps; ++i) {
    expected.emplace_back(Events::FastFameRight);
    expected.push_back(std::string(Events::FastFameRightPrefix) + "0000");
  }
  EXPECT_EQ(analytics_.Names(), expected);
}

// Streaks 0 to 4 cover each multiplier in the table, and streak 6 shows that the top value of 7
// holds beyond that.
INSTANTIATE_TEST_SUITE_P(Streaks, FastFameWonRun,
                         ::testing::Values(WinCase{0, 3, 10}, WinCase{1, 2, 20}, WinCase{2, 3, 30}, WinCase{3, 2, 50},
                                           WinCase{4, 2, 70}, WinCase{6, 5, 70}, WinCase{0, 1, 10}));

TEST_F(PlayFixture, AWrongPickAtStreakZeroLosesTheRunWithoutAnOffer) {
  StartRun(Level(3), 0);
  Pick("right0");
  // Steps and decoys count from 0, so this is the third decoy of the second step.
  Pick("wrong1-2");
  EXPECT_FALSE(Offer()->Showing());
  ASSERT_EQ(successes_, 1) << "a lost run goes to the result screen too";
  EXPECT_EQ(Stat("Point"), 0);
  EXPECT_EQ(Stat("ShowContinue"), 0);
  EXPECT_EQ(reported_->status, Status::Completed);
  EXPECT_TRUE(MarkShows(play_, 1, false));
  EXPECT_EQ(Button("wrong1-2")->state, WordButtonState::Wrong);
  EXPECT_EQ(analytics_.Count(std::string(Events::FastFameContinue)), 1);
  EXPECT_EQ(analytics_.Count(std::string(Events::FastFameProtect)), 0);
  EXPECT_TRUE(play_->RunEnded());
  EXPECT_EQ(Clickable(), 0);
}

TEST_F(PlayFixture, TwoQuickPressesMakeOnePick) {
  StartRun(Level(2), 0);
  // Press does not wait, so the second press lands while the first pick is still running and must
  // be ignored. Were it accepted, right0 would join userAnswers and its button would leave the
  // None state.
  Press("wrong0-0");
  Press("right0");
  ASSERT_TRUE(host_->RunUntil([this] { return !play_->PickRunning(); }, 20, TestSupport::TestHost::kFrame));
  EXPECT_EQ(play_->userAnswers, std::vector<std::string>{"wrong0-0"});
  EXPECT_EQ(Button("right0")->state, WordButtonState::None);
  EXPECT_EQ(successes_, 1);
  EXPECT_EQ(Stat("Point"), 0);
}

TEST_F(PlayFixture, AStepWithFewerWordsLeavesTheExtraButtonsHiddenAndInert) {
  // One decoy and the right word make two words per step, which is the number of buttons expected
  // to show.
  StartRun(Level(2, 1), 0);
  int shown = 0;
  for (const auto& entry : play_->wordButtons) {
    if (entry->GetNode()->ActiveSelf()) {
      ++shown;
    } else {
      EXPECT_FALSE(entry->canClick) << "a button without a word takes no press";
    }
  }
  EXPECT_EQ(shown, 2);
  Pick("right0");
  Pick("right1");
  EXPECT_EQ(successes_, 1);
  EXPECT_EQ(Stat("Point"), 10);
}

TEST_F(PlayFixture, MoreStepsThanRowsAndMoreWordsThanButtonsStillPlayToTheEnd) {
  // Two steps go beyond the last answer row, and each step has kWordButtons + 4 words once the
  // right one is counted.
  const int steps = kAnswerRows + 2;
  StartRun(Level(steps, kWordButtons + 3), 2);
  for (int i = 0; i < steps; ++i) {
    ASSERT_EQ(play_->stepIndex, i);
    Pick("right" + std::to_string(i));  // the right word is always dealt
  }
  EXPECT_EQ(successes_, 1);
  EXPECT_EQ(Stat("Point"), 30);
}

TEST_F(PlayFixture, ALevelWithoutStepsDealsNothingAndCanStillBeQuit) {
  Fenra::PrefsHelper::SetFastFameLevel(0);
  // StartRun cannot be used here, since it waits for a clickable word and would fail on a level
  // that has none.
  play_->levelResource = nullptr;
  play_->levelData = std::make_shared<Fenra::Classes::LevelData>();
  shown_.push_back(play_->Show());
  RunFor(1);
  EXPECT_EQ(Clickable(), 0);
  for (const auto& row : play_->answerSamples) EXPECT_FALSE(row->GetNode()->ActiveSelf());
  TapNode(play_->GetNode()->Find("QuitButton"));
  RunFor(0.2);
  // Two nodes carry the name QuitButton: the tap above hits the run screen's own, which opens the
  // confirmation, and this one hits the button inside the panel.
  TapNode(ButtonOf("QuitPanel", "QuitButton"));
  RunFor(0.3);
  EXPECT_EQ(failures_, 1);
}

TEST(FastFameContent, ReadStepsReadsTheAuthoredFormAndSkipsWrongKinds) {
  Fenra::GameMode::LevelResource resource;
  // An element of the wrong kind is dropped from a word list, a wrong kind of answer becomes an
  // empty string, and a step that is no object still keeps its place, which gives three steps.
  resource.content = nlohmann::ordered_json::parse(R"({"index": 3, "question": "Q?", "steps": [
      {"correctAnswer": "a", "wrongAnswers": ["b", 4, "c"]},
      {"correctAnswer": 7, "wrongAnswers": "x"},
      "junk"]})");
  const PlayCanvas::Content content = PlayCanvas::ReadSteps(&resource);
  EXPECT_EQ(content.question, "Q?");
  ASSERT_EQ(content.steps.size(), 3u);
  EXPECT_EQ(content.steps[0].correctAnswer, "a");
  EXPECT_EQ(content.steps[0].wrongAnswers, (std::vector<std::string>{"b", "c"}));
  EXPECT_EQ(content.steps[1].correctAnswer, "");
  EXPECT_TRUE(content.steps[1].wrongAnswers.empty());
  EXPECT_TRUE(PlayCanvas::ReadSteps(nullptr).steps.empty());
}

TEST(FastFameContent, StepWordsPutTheRightWordAfterTheDecoysAndNeverDropIt) {
  // The second argument limits the words. With 4, three decoys are taken in order and the right
  // word comes last; with 7, all six words are returned without padding; with 1, only the right
  // word is left.
  const PlayCanvas::Step step{"r", {"a", "b", "c", "d", "e"}};
  EXPECT_EQ(PlayCanvas::StepWords(step, 4), (std::vector<std::string>{"a", "b", "c", "r"}));
  EXPECT_EQ(PlayCanvas::StepWords(step, 7), (std::vector<std::string>{"a", "b", "c", "d", "e", "r"}));
  EXPECT_EQ(PlayCanvas::StepWords(step, 1), (std::vector<std::string>{"r"}));
  EXPECT_TRUE(PlayCanvas::StepWords(step, 0).empty());
}

TEST(FastFameContent, StreakMultiplierFollowsTheStreakTable) {
  // The steps are uneven, going from 3 to 5 to 7, and level 9 checks that the multiplier stops at
  // 7.
  const std::pair<int, int> table[] = {{0, 1}, {1, 2}, {2, 3}, {3, 5}, {4, 7}, {9, 7}};
  for (const auto& [level, multiplier] : table) EXPECT_EQ(PlayCanvas::StreakMultiplier(level), multiplier) << level;
}

}  // namespace
}  // namespace FastFamePlayTests
