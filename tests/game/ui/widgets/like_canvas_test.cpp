/*
 * Exercises a form on which the player reports problems with a level's answers. Show fills a fixed
 * set of rows with the answers, and opening a row lets its reason toggles set that row's flags.
 * The flags and the free text together decide whether the submit button is active. Submitting puts
 * one report in the recording log and calls onSubmit, while closing calls onCancel and logs
 * nothing. Tests either tap through the event system or call the form's handlers directly, then
 * advance time until the tweens have ended.
 */
#include "game/ui/widgets/like_canvas.h"

#include "engine/node.h"
#include "engine/ui/event_system.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/ui/base/button.h"
#include "game/ui/base/toggle.h"
#include "game/ui/base/ui_state.h"
#include "game/ui/ui_element.h"
#include "game/ui/widgets/like_canvas_prefab.h"
#include "game/ui/widgets/report_word_button.h"
#include "tests/game/ui/popup_fixture.h"
#include "tests/support/recording_report_log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Fenra::LikeCanvas;
using Fenra::ReportWordButton;
using State = Fenra::Enums::UI::State;

std::vector<std::string> Words(int count) {
  std::vector<std::string> words;
  for (int i = 0; i < count; ++i) words.push_back("Word" + std::to_string(i));
  return words;
}

class LikeCanvasTest : public UITestSupport::PopupCanvasTest {
 protected:
  // The callbacks are counted so that tests can check that submitting and closing each hand back
  // once, through their own callback.
  LikeCanvasTest() {
    form_ = Fenra::BuildLikeCanvas(canvas_);
    host_.Frame();
    form_->onSubmit = [this] { ++submits_; };
    form_->onCancel = [this] { ++cancels_; };
  }

  // One second lets the opening finish before a test taps anything. The overload without arguments
  // opens nothing; it reports whether the form is showing.
  void Open(std::vector<std::string> answers) {
    form_->Show(std::move(answers));
    host_.Advance(1);
  }
  // Rows are counted from 0 and i must be below the number of rows.
  ReportWordButton* Row(int i) const { return form_->reportWords[static_cast<std::size_t>(i)].Get(); }
  Fenra::UI::Base::Toggle* Reason(int row, int reason) const {
    return Row(row)->reportCheckBoxes[static_cast<std::size_t>(reason)].toggle.Get();
  }
  // Sends a tap to the centre of the node at this path, then runs a single frame. Tweens started
  // by the tap are therefore still running on return.
  void Tap(const std::string& path) {
    host_->Events().Tap(CenterOf(form_->GetNode(), path.c_str()));
    host_.Frame();
  }
  // Node names count from 1, so TapRow(1) taps "Row2/Head", the row that Row(1) returns.
  void TapRow(int i) { Tap("Popup/Panel/Answers/Content/Row" + std::to_string(i + 1) + "/Head"); }
  // Opens the row and lets its tween end.
  void OpenRow(int i) {
    form_->OnSelectWord(Row(i));
    host_.Advance(0.5);
  }
  State Submit() const { return form_->submitButton.Get()->State(); }
  Engine::UI::InputField* Field() const { return form_->reportInputField.Get(); }
  bool Open() const { return form_->uiElement.Get()->IsActive(); }

  TestSupport::RecordingReportLog reports_;
  LikeCanvas* form_ = nullptr;
  int submits_ = 0;
  int cancels_ = 0;
};

TEST_F(LikeCanvasTest, ListsAsManyAnswersAsThereAreRowsAndHidesTheSpareRows) {
  const std::size_t rows = form_->reportWords.size();
  ASSERT_EQ(rows, 9u);
  // The same form is reused: nine answers must bring back the rows that three had hidden, and of
  // twelve answers the last three get no row.
  for (const int count : {3, 9, 12}) {
    SCOPED_TRACE(count);
    Open(Words(count));
    EXPECT_TRUE(Open());
    for (std::size_t i = 0; i < rows; ++i) {
      const bool listed = static_cast<int>(i) < count;
      EXPECT_EQ(Row(static_cast<int>(i))->GetNode()->ActiveSelf(), listed) << i;
      if (listed) {
        EXPECT_EQ(Row(static_cast<int>(i))->word, "Word" + std::to_string(i));
        EXPECT_EQ(Row(static_cast<int>(i))->text.Get()->GetText(), "Word" + std::to_string(i));
        EXPECT_FALSE(Row(static_cast<int>(i))->IsOpen());
      }
    }
    EXPECT_EQ(Submit(), State::Passive);
    form_->OnClickReportClose();
    host_.Advance(1);
  }
}

TEST_F(LikeCanvasTest, PressingARowOpensItAndClosesTheOtherAndIsIgnoredWhileItResizes) {
  Open(Words(4));
  TapRow(1);
  EXPECT_TRUE(Row(1)->IsOpen());
  // IsOpen is already true while the row is still growing, so playingAnimation is what tells the
  // two stages apart. Without it the second tap would count as a press on an open row and close
  // it.
  EXPECT_TRUE(Row(1)->playingAnimation);
  TapRow(1);  // still opening: nothing
  host_.Advance(0.5);
  EXPECT_TRUE(Row(1)->IsOpen());
  EXPECT_FALSE(Row(1)->playingAnimation);
  EXPECT_EQ(Engine::UI::RectTransform::Of(Row(1)->GetNode())->SizeDelta().y, ReportWordButton::kOpenSize.y);
  // The rows below move down with the opened one.
  EXPECT_LT(Engine::UI::RectTransform::Of(Row(2)->GetNode())->AnchoredPosition().y, -800);
  // The content scrolls to the row.
  EXPECT_FLOAT_EQ(form_->content.Get()->AnchoredPosition().y, LikeCanvas::kRowStep);

  OpenRow(3);
  EXPECT_FALSE(Row(1)->IsOpen());
  EXPECT_TRUE(Row(3)->IsOpen());
  TapRow(3);  // an open row's press closes it
  host_.Advance(0.5);
  EXPECT_FALSE(Row(3)->IsOpen());
}

TEST_F(LikeCanvasTest, OnlyTheOpenRowsReasonsChangeItsFlags) {
  Open(Words(3));
  OpenRow(0);
  Reason(0, 2)->SetIsOn(true);
  EXPECT_TRUE(Row(0)->wrong);
  // The toggle itself does switch on, but the closed row's flag stays false. Opening the row then
  // sets the toggle from the flag, which turns it off again.
  Reason(1, 2)->SetIsOn(true);  // row 1 is closed: its handlers are detached
  EXPECT_FALSE(Row(1)->wrong);
  EXPECT_FALSE(Row(1)->HaveReport());
  OpenRow(1);
  // Opening puts the toggles back to the row's flags.
  EXPECT_FALSE(Reason(1, 2)->IsOn());
  // Opening row 1 closed row 0, and closing keeps the reasons already given.
  EXPECT_TRUE(Row(0)->wrong);
}

TEST_F(LikeCanvasTest, EachReasonSetsItsOwnFlag) {
  Open(Words(1));
  OpenRow(0);
  ReportWordButton* row = Row(0);
  // The order must match the toggles' indices, since the loop expects toggle i to set flag i and
  // no other.
  const bool* flags[] = {&row->offensive, &row->grammer, &row->wrong,   &row->unclear,
                         &row->veryEasy,  &row->veryHard, &row->other};
  for (int i = 0; i < ReportWordButton::kReasonCount; ++i) {
    SCOPED_TRACE(i);
    Reason(0, i)->SetIsOn(true);
    for (int j = 0; j < ReportWordButton::kReasonCount; ++j) EXPECT_EQ(*flags[j], i == j) << j;
    const std::string name = ReportWordButton::ReasonNames()[static_cast<std::size_t>(i)];
    EXPECT_EQ(row->ReportedReasons(), std::vector<std::string>{name});
    // Unticked again so that the next round starts with no flag set; the row stays open
    // throughout, because a closed row ignores its toggles.
    Reason(0, i)->SetIsOn(false);
  }
}

TEST_F(LikeCanvasTest, TickingAReasonMarksTheRowAndMakesSubmitActiveUntilTheLastIsUnticked) {
  Open(Words(3));
  OpenRow(2);
  Tap("Popup/Panel/Answers/Content/Row3/Reasons/unclear");
  EXPECT_TRUE(Row(2)->unclear);
  EXPECT_TRUE(Row(2)->hasReportToggle.Get()->IsOn());
  EXPECT_EQ(Submit(), State::Active);
  Reason(2, 3)->SetIsOn(false);
  EXPECT_FALSE(Row(2)->hasReportToggle.Get()->IsOn());
  EXPECT_EQ(Submit(), State::Passive);

  // Seven characters are enough on their own, so ticking and unticking a reason makes the form
  // work out the button's state again and it must stay active.
  Field()->SetText("Strange");
  Reason(2, 0)->SetIsOn(true);
  Reason(2, 0)->SetIsOn(false);
  EXPECT_EQ(Submit(), State::Active);  // the text still counts
}

TEST_F(LikeCanvasTest, TheFreeTextCountsFromSixUtf16Units) {
  struct Case {
    const char* text;
    State expected;
  };
  // The last two non-empty rows rule out other ways of counting. Five two-byte letters are 10
  // bytes but 5 units, which is too short; three emoji are 3 code points but 6 units, which is
  // enough.
  const Case cases[] = {
      {"12345", State::Passive},
      {"123456", State::Active},
      {"\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9", State::Passive},          // five two-byte letters
      {"\xF0\x9F\x98\x80\xF0\x9F\x98\x80\xF0\x9F\x98\x80", State::Active},  // three surrogate pairs
      {"", State::Passive},
  };
  Open(Words(2));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Field()->SetText(c.text);
    EXPECT_EQ(Submit(), c.expected);
  }
}

TEST_F(LikeCanvasTest, APassiveSubmitDoesNothing) {
  Open(Words(2));
  Tap("Popup/Panel/SubmitButton");
  host_.Advance(1);
  EXPECT_TRUE(Open());
  EXPECT_EQ(submits_, 0);
  EXPECT_TRUE(reports_.reports.empty());
}

TEST_F(LikeCanvasTest, SubmitKeepsTheReportHandsBackAndTheNextOpeningStartsCleared) {
  Open({"Dog", "Cat", "Lion"});
  OpenRow(0);
  Reason(0, 1)->SetIsOn(true);
  Reason(0, 5)->SetIsOn(true);
  // This closes row 0, whose two reasons must still reach the report although the row is no longer
  // open.
  OpenRow(2);
  Reason(2, 6)->SetIsOn(true);
  Field()->SetText("Lions are no pets");
  form_->levelIndex = 4;
  Tap("Popup/Panel/SubmitButton");
  host_.Advance(1);
  EXPECT_FALSE(Open());
  EXPECT_EQ(submits_, 1);
  EXPECT_EQ(cancels_, 0);
  ASSERT_EQ(reports_.reports.size(), 1u);
  const Platform::QuestionReport& report = reports_.reports[0];
  EXPECT_EQ(report.levelIndex, 4);
  // "Cat" was given no reason and is left out; the other two answers keep the order of their rows.
  ASSERT_EQ(report.answers.size(), 2u);
  EXPECT_EQ(report.answers[0].answer, "Dog");
  EXPECT_EQ(report.answers[0].reasons, (std::vector<std::string>{"grammar", "veryHard"}));
  EXPECT_EQ(report.answers[1].answer, "Lion");
  EXPECT_EQ(report.answers[1].reasons, (std::vector<std::string>{"other"}));
  EXPECT_EQ(report.text, "Lions are no pets");

  // The same answers are used again, so flags left on the rows would show up here.
  Open({"Dog", "Cat", "Lion"});
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(Row(i)->HaveReport()) << i;
  EXPECT_TRUE(Field()->Text().empty());
  EXPECT_EQ(Submit(), State::Passive);
}

// The ticked reason would have allowed a submit, yet closing drops it: nothing is logged and
// onCancel alone is called.
TEST_F(LikeCanvasTest, CloseHandsBackWithoutAReport) {
  Open({"Dog"});
  OpenRow(0);
  Reason(0, 0)->SetIsOn(true);
  Tap("Popup/Panel/CloseButton");
  host_.Advance(1);
  EXPECT_FALSE(Open());
  EXPECT_EQ(cancels_, 1);
  EXPECT_EQ(submits_, 0);
  EXPECT_TRUE(reports_.reports.empty());
}

TEST_F(LikeCanvasTest, OnClickYesHidesTheButtonsOnceAndCloseBringsThemBack) {
  Open({"Dog"});
  form_->OnClickYes();
  EXPECT_TRUE(form_->hasSelected);
  EXPECT_FALSE(form_->submitButton.Get()->GetNode()->ActiveSelf());
  EXPECT_FALSE(Row(0)->showButton.Get()->GetNode()->ActiveSelf());
  // No time passes after this call, so the buttons must be back by the time it returns.
  form_->OnClickReportClose();
  EXPECT_FALSE(form_->hasSelected);
  EXPECT_TRUE(form_->submitButton.Get()->GetNode()->ActiveSelf());
}

TEST_F(LikeCanvasTest, OnSelectYourAnswersClosesEveryRowAndScrollsToTheAnswersArea) {
  Open(Words(3));
  OpenRow(1);
  form_->OnSelectYourAnswers();
  host_.Advance(0.5);
  EXPECT_FALSE(Row(1)->IsOpen());
  EXPECT_FLOAT_EQ(form_->content.Get()->AnchoredPosition().y, 400);
}

// Offensive, unclear and other have no place in this data, so a row with just those three yields
// nothing. Adding veryEasy yields data in which the other three carried reasons stay false.
TEST(ReportWordButtonTest, ReportWordDataCarriesOnlyFourReasons) {
  TestSupport::TestHost host;
  ReportWordButton& row = *host->CreateNode("Row")->AddComponent<ReportWordButton>();
  row.word = "Cat";
  EXPECT_FALSE(row.GetReportWordData().has_value());
  row.offensive = row.unclear = row.other = true;
  EXPECT_FALSE(row.GetReportWordData().has_value());
  row.veryEasy = true;
  const auto data = row.GetReportWordData();
  ASSERT_TRUE(data.has_value());
  EXPECT_EQ(data->answer, "Cat");
  EXPECT_TRUE(data->veryEasy);
  EXPECT_FALSE(data->grammar || data->wrong || data->veryHard);
}

}  // namespace
