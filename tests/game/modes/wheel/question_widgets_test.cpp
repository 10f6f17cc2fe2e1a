/*
 * Drives the question screen's widgets on the fixture's canvas and manual clock: the word button,
 * the answer sample, the selection result and the fail screen. The tests set up a look or a state,
 * call the widget, let time or the returned task run, and then read which child elements are
 * active. Looks change through animations, so a check made before the clock has moved would see
 * the old state.
 */
#include "engine/node.h"
#include "engine/ui/text.h"
#include "game/modes/wheel/answer_sample.h"
#include "game/modes/wheel/fail_canvas.h"
#include "game/modes/wheel/question_prefab.h"
#include "game/modes/wheel/selection_result_sample.h"
#include "game/modes/wheel/word_button.h"
#include "game/ui/ui_element.h"
#include "tests/game/modes/main/widget_fixture.h"

#include <gtest/gtest.h>

namespace {

using Fenra::GameMode::ZazirAvEzi::AnswerSample;
using Fenra::GameMode::ZazirAvEzi::SelectionResultSample;
using Fenra::GameMode::ZazirAvEzi::WordButton;
using Fenra::GameMode::ZazirAvEzi::WordButtonState;

class QuestionWidgetsTest : public ModeWidgetTests::WidgetFixture {};

TEST_F(QuestionWidgetsTest, AWordButtonIsResetToItsNeutralLookByInitialize) {
  WordButton* button = Fenra::GameMode::ZazirAvEzi::BuildQuestionWordButton(canvas_, "WordButton0", 0);
  button->Initialize("Inca");
  // The button is put into the Wrong look first, so that the second Initialize has a mark to undo.
  Engine::Task<void> marked = button->SetWordState(WordButtonState::Wrong);
  Finish(marked);
  EXPECT_TRUE(button->wrongElement.Get()->IsActive());
  EXPECT_FALSE(button->noneElement.Get()->IsActive());

  button->Initialize("Maya");
  // Gives the switch back to the neutral look time to play before the elements are read.
  host_.Advance(0.5);
  EXPECT_EQ(button->word, "Maya");
  EXPECT_EQ(button->wordText.Get()->GetText(), "Maya");
  EXPECT_EQ(button->state, WordButtonState::None);
  EXPECT_TRUE(button->noneElement.Get()->IsActive());
  EXPECT_FALSE(button->correctElement.Get()->IsActive());
  EXPECT_FALSE(button->wrongElement.Get()->IsActive());
}

TEST_F(QuestionWidgetsTest, AWordButtonTakesNoPressWhenLockedOrAlreadyMarked) {
  WordButton* button = Fenra::GameMode::ZazirAvEzi::BuildQuestionWordButton(canvas_, "WordButton0", 0);
  int selects = 0;
  int taken = 0;
  button->onSelect = [&selects](WordButton*) { ++selects; };
  button->onPressTaken = [&taken](WordButton*) { ++taken; };
  button->Initialize("Inca");
  struct Case {
    bool canClick;
    WordButtonState state;
    int selects;
  };
  // A press needs both canClick and the None state, so just the last case goes through. It has to
  // stay last, because the check after the loop reads what that press left behind.
  for (const Case c : {Case{false, WordButtonState::None, 0}, Case{true, WordButtonState::Correct, 0},
                       Case{true, WordButtonState::Wrong, 0}, Case{true, WordButtonState::None, 1}}) {
    selects = 0;
    taken = 0;
    // Both inputs are set again for each case, so a lock left by an earlier press cannot decide
    // the result.
    button->canClick = c.canClick;
    button->state = c.state;
    button->OnClick();
    // The press is reported once its press animation has played.
    EXPECT_EQ(selects, 0);
    host_.Advance(0.5);
    EXPECT_EQ(selects, c.selects);
    // The two callbacks go together: an accepted press raises both once, and a refused one raises
    // neither.
    EXPECT_EQ(taken, c.selects);
  }
  // The last case set canClick to true, so false here can only come from the press itself.
  EXPECT_FALSE(button->canClick) << "a press taken locks the button";
}

TEST_F(QuestionWidgetsTest, AnAnswerSampleStartsHiddenAndRevealsItsRightFace) {
  Engine::Node* node = AddFull(canvas_, "AnswerSample");
  auto* sample = node->AddComponent<AnswerSample>();
  sample->answerText = node->AddComponent<Engine::UI::Text>();
  // The two flags are the reverse of the look expected after Initialize, so both elements have to
  // change for the test to pass.
  sample->onHiddenElement = AddElement(node, "Hidden", false);
  sample->onCorrectElement = AddElement(node, "Correct", true);
  Engine::Node* marker = AddFull(node, "Selected");
  sample->selectedObject = marker;

  Engine::Task<void> initialized = sample->Initialize("Inca");
  // Initialize returns a task, but it is already complete on return; the frame that follows lets
  // the element changes take effect.
  EXPECT_TRUE(initialized.IsCompleted());
  host_.Frame();
  EXPECT_EQ(sample->answerText.Get()->GetText(), "Inca");
  EXPECT_TRUE(sample->onHiddenElement.Get()->IsActive());
  EXPECT_FALSE(sample->onCorrectElement.Get()->IsActive());
  EXPECT_FALSE(marker->ActiveSelf());
  sample->SetSelect(true);
  EXPECT_TRUE(marker->ActiveSelf());

  // The reveal swaps the faces: the hidden one goes off and the correct one comes on.
  Engine::Task<void> revealed = sample->PlaySuccessAnimation();
  Finish(revealed);
  EXPECT_FALSE(sample->onHiddenElement.Get()->IsActive());
  EXPECT_TRUE(sample->onCorrectElement.Get()->IsActive());
}

TEST_F(QuestionWidgetsTest, ASelectionResultHidesBothLooksWhenActiveAndShowsTheOneAskedFor) {
  for (const bool correct : {true, false}) {
    Engine::Node* node = AddFull(canvas_, correct ? "RightResult" : "WrongResult");
    // The node is switched off before the component is added, so that both element references are
    // in place by the time it becomes active and hides them.
    node->SetActive(false);
    auto* sample = node->AddComponent<SelectionResultSample>();
    sample->isCorrect = AddElement(node, "IsCorrect", true);
    sample->isWrong = AddElement(node, "IsWrong", true);
    node->SetActive(true);
    host_.Frame();
    EXPECT_FALSE(sample->isCorrect.Get()->IsActive());
    EXPECT_FALSE(sample->isWrong.Get()->IsActive());
    Engine::Task<void> shown = sample->SetState(correct);
    Finish(shown);
    // Exactly one look is up after SetState, and the loop runs it for both answers.
    EXPECT_EQ(sample->isCorrect.Get()->IsActive(), correct);
    EXPECT_EQ(sample->isWrong.Get()->IsActive(), !correct);
  }
}

TEST_F(QuestionWidgetsTest, TheFailScreenWritesItsDemoTextAfterItsShow) {
  Engine::Node* parent = AddFull(canvas_, "FailCanvas");
  auto* fail = Fenra::GameMode::ZazirAvEzi::BuildQuestionFailCanvas(AddFull(parent, "Screen"));
  fail->SetParentCanvas(parent);
  // Show starts from an inactive parent and an empty text, so the demo text read afterwards must
  // have been written during the show.
  parent->SetActive(false);
  EXPECT_EQ(fail->demoText.Get()->GetText(), "");
  Engine::Task<void> shown = fail->Show();
  Finish(shown);
  EXPECT_EQ(fail->demoText.Get()->GetText(), "Fail State");
  int oks = 0;
  fail->onClickOk = [&oks] { ++oks; };
  fail->OnClickOk();
  EXPECT_EQ(oks, 1);
}

}  // namespace
