/*
 * Checks which of the bubble's three marks is up after a change of state and after its node is
 * switched on again. The fixture builds one bubble on the canvas, and Up() packs the marks' own
 * active flags into an array, so one comparison covers marks that must be down as well as the one
 * that may be up.
 */
#include "game/modes/main/selection_result_sample.h"

#include "game/modes/main/selection_result_sample_prefab.h"
#include "tests/game/modes/main/widget_fixture.h"

#include <gtest/gtest.h>

#include <array>

namespace {

using Fenra::GameMode::Main::SelectionResultSample;

class SelectionResultTest : public ModeWidgetTests::WidgetFixture {
 protected:
  SelectionResultTest() { bubble_ = Fenra::GameMode::Main::BuildSelectionResultSample(canvas_); }

  // good, perfect, wrong
  std::array<bool, 3> Up() const {
    return {bubble_->goodElement->ActiveSelf(), bubble_->perfectElement->ActiveSelf(),
            bubble_->wrongElement->ActiveSelf()};
  }

  SelectionResultSample* bubble_ = nullptr;
};

TEST_F(SelectionResultTest, EachResultShowsOnlyItsOwnMark) {
  struct Case {
    AnswerState from;
    AnswerState to;
    std::array<bool, 3> up;
  };
  const Case cases[] = {
      {AnswerState::None, AnswerState::Good, {true, false, false}},
      {AnswerState::Good, AnswerState::Perfect, {false, true, false}},
      {AnswerState::Perfect, AnswerState::Wrong, {false, false, true}},
      {AnswerState::Wrong, AnswerState::None, {false, false, false}},
      {AnswerState::Wrong, AnswerState::Selected, {false, false, true}},
      {AnswerState::Good, AnswerState::Selected, {true, false, false}},
      {AnswerState::Good, AnswerState::Good, {true, false, false}},
  };
  for (const Case& c : cases) {
    // Setting the start state first frees a row from the row before it. Wrong then Selected
    // expects {false, false, true}, because Selected keeps the mark already up, while None takes
    // it down.
    bubble_->SetState(c.from);
    bubble_->SetState(c.to);
    EXPECT_EQ(Up(), c.up) << static_cast<int>(c.from) << " -> " << static_cast<int>(c.to);
  }
}

TEST_F(SelectionResultTest, BecomingActiveClearsTheBubble) {
  bubble_->SetState(AnswerState::Perfect);
  // Perfect is up before the node goes inactive, so the empty result can only come from the
  // reactivation.
  bubble_->GetNode()->SetActive(false);
  bubble_->GetNode()->SetActive(true);
  EXPECT_EQ(Up(), (std::array<bool, 3>{false, false, false}));
}

}  // namespace
