/*
 * Takes an answer card through its life: filled by Init, optionally selected, then revealed in
 * three steps. Each step returns a task that must be finished before the next one starts, and each
 * brings up its own face in place of the previous one. The first step takes the result and picks
 * the sprites for all three faces; a new Init puts the card back to its hidden face.
 */
#include "game/modes/main/answer_sample.h"

#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/modes/main/answer_sample_prefab.h"
#include "game/ui/ui_element.h"
#include "tests/game/modes/main/widget_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Fenra::GameMode::Main::AnswerSample;
using Fenra::SoundType;

class AnswerSampleTest : public ModeWidgetTests::WidgetFixture {
 protected:
  AnswerSampleTest() { card_ = Fenra::GameMode::Main::BuildAnswerSample(canvas_); }

  // The names of the faces that are up.
  std::vector<std::string> FacesUp() const {
    // Collected in reveal order. More than one name means that the previous face has not finished
    // flipping out.
    std::vector<std::string> up;
    for (const char* name : {"InitialFace", "Step1Face", "Step2Face", "Step3Face"}) {
      if (card_->GetNode()->FindChild(name)->ActiveSelf()) up.emplace_back(name);
    }
    return up;
  }

  static std::vector<std::string> Texts(const std::vector<Engine::WeakRef<Engine::UI::Text>>& labels) {
    std::vector<std::string> texts;
    for (const auto& label : labels) texts.push_back(label->GetText());
    return texts;
  }

  void Init(const std::string& word, int rate, int number) {
    Engine::Task<void> init = card_->Init(word, rate, number);
    // The task must be complete on return, so the card can be read without waiting. The frame
    // after it lets the scene take up the change.
    EXPECT_TRUE(init.IsCompleted()) << "Init completes at once";
    host_.Frame();
  }

  // Plays all three steps in order; only the first one needs the result.
  void Reveal(AnswerState state) {
    Engine::Task<void> step1 = card_->PlayStep1(state);
    Finish(step1);
    Engine::Task<void> step2 = card_->PlayStep2();
    Finish(step2);
    Engine::Task<void> step3 = card_->PlayStep3();
    Finish(step3);
  }

  AnswerSample* card_ = nullptr;
};

TEST_F(AnswerSampleTest, InitShowsTheHiddenFaceAndWritesEveryLabel) {
  Init("Coffee", 42, 2);
  EXPECT_EQ(card_->word, "Coffee");
  EXPECT_EQ(card_->rate, 42);
  EXPECT_EQ(card_->number, 2);
  EXPECT_EQ(card_->answerState, AnswerState::None);
  EXPECT_EQ(FacesUp(), std::vector<std::string>{"InitialFace"});
  EXPECT_FALSE(card_->selectedObject->ActiveSelf());
  // The card has four number labels, two rate labels and three word labels; comparing whole lists
  // also checks that none is missing.
  EXPECT_EQ(Texts(card_->numberTexts), std::vector<std::string>(4, "2"));
  EXPECT_EQ(Texts(card_->rateTexts), std::vector<std::string>(2, "42"));
  EXPECT_EQ(Texts(card_->wordTexts), std::vector<std::string>(3, "Coffee"));
}

TEST_F(AnswerSampleTest, TheRevealGoesThroughItsThreeFacesWithOneFlipSoundEach) {
  Init("Coffee", 42, 1);
  const std::vector<std::vector<std::string>> expected = {{"Step1Face"}, {"Step2Face"}, {"Step3Face"}};
  Engine::Task<void> step1 = card_->PlayStep1(AnswerState::Perfect);
  Finish(step1);
  host_.Frames(20);  // the hidden face's flip-out is not waited for
  EXPECT_EQ(FacesUp(), expected[0]);
  // The sound counts add up over the test, so each step must add exactly one: 1, 2, 3.
  EXPECT_EQ(PlayedCount(SoundType::SFX_UI_Answer_Flip), 1);
  Engine::Task<void> step2 = card_->PlayStep2();
  Finish(step2);
  host_.Frames(20);
  EXPECT_EQ(FacesUp(), expected[1]);
  EXPECT_EQ(PlayedCount(SoundType::SFX_UI_Answer_Flip), 2);
  Engine::Task<void> step3 = card_->PlayStep3();
  Finish(step3);
  host_.Frames(20);
  EXPECT_EQ(FacesUp(), expected[2]);
  EXPECT_EQ(PlayedCount(SoundType::SFX_UI_Answer_Flip), 3);
  EXPECT_EQ(card_->answerState, AnswerState::Perfect);
}

TEST_F(AnswerSampleTest, TheFirstStepPicksTheSpritesOfTheResult) {
  struct Case {
    AnswerState state;
    std::vector<std::string> sprites;
  };
  const Case cases[] = {
      {AnswerState::Good, {"sprites/main/card_good_rate.png", "sprites/main/card_good.png", "sprites/main/card_good_rate.png"}},
      {AnswerState::Perfect,
       {"sprites/main/card_perfect_rate.png", "sprites/main/card_perfect.png", "sprites/main/card_perfect_rate.png"}},
  };
  for (const Case& c : cases) {
    // Starts each case from the hidden face, so the second result does not build on the first
    // reveal.
    Init("Tea", 10, 3);
    // Selected first, so that the checks below can show that the reveal removes the highlight.
    card_->Select();
    Engine::Task<void> step1 = card_->PlayStep1(c.state);
    Finish(step1);
    EXPECT_EQ(card_->answerState, c.state);
    // All three sprites are already set after the first step, although two of the faces are not up
    // yet.
    EXPECT_EQ((std::vector<std::string>{card_->step1Image->Sprite(), card_->step2Image->Sprite(),
                                        card_->step3Image->Sprite()}),
              c.sprites);
    EXPECT_FALSE(card_->selectedObject->ActiveSelf()) << "the reveal drops the highlight";
    EXPECT_FALSE(card_->selectedAnimation->IsPlaying());
  }
}

TEST_F(AnswerSampleTest, SelectHighlightsWithoutChangingTheResultAndDeSelectUndoesIt) {
  Init("Tea", 10, 1);
  card_->Select();
  host_.Frame();
  EXPECT_TRUE(card_->selectedObject->ActiveSelf());
  EXPECT_TRUE(card_->selectedAnimation->IsPlaying());
  // The highlight is separate from the result: selecting a card does not decide its answer state.
  EXPECT_EQ(card_->answerState, AnswerState::None);
  card_->DeSelect();
  host_.Frame();
  EXPECT_FALSE(card_->selectedObject->ActiveSelf());
  EXPECT_FALSE(card_->selectedAnimation->IsPlaying());
}

TEST_F(AnswerSampleTest, InitAfterARevealShowsTheHiddenFaceUprightAgain) {
  Init("Tea", 10, 1);
  Reveal(AnswerState::Good);
  // The hidden face's flip-out runs on after the steps, so it gets time to finish and leave its
  // scale changed.
  host_.Frames(20);
  Init("Milk", 5, 4);
  host_.Frames(2);
  EXPECT_EQ(FacesUp(), std::vector<std::string>{"InitialFace"});
  EXPECT_EQ(card_->answerState, AnswerState::None);
  const Engine::UI::RectTransform* face = Engine::UI::RectTransform::Of(card_->initialElement->GetNode());
  // The flip-out changes the scale of the face. If Init only switched the face on again, it would
  // be up but not at its full width.
  EXPECT_FLOAT_EQ(face->LocalScale().x, 1.0f) << "the flip-out of the last level is undone";
}

}  // namespace
