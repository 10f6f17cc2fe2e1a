/*
 * Drives one word button through its tasks and through pointer taps, and checks its word, look,
 * scale, state and press event. Init and the state changes return tasks, which Finish() runs
 * frames for before the results are read. Presses take the other path: Tap() goes through the
 * event system, and the listener added in the fixture's constructor records which button was
 * reported.
 */
#include "game/modes/main/word_button.h"

#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/modes/main/word_button_prefab.h"
#include "tests/game/modes/main/widget_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Fenra::GameMode::Main::WordButton;
using Fenra::GameMode::Main::WordButtonState;

class WordButtonTest : public ModeWidgetTests::WidgetFixture {
 protected:
  WordButtonTest() {
    button_ = Fenra::GameMode::Main::BuildWordButton(canvas_);
    button_->onClick.AddListener([this](WordButton* pressed) { pressedBy_.push_back(pressed); });
  }

  // The names of the look nodes that are up.
  std::vector<std::string> LooksUp() const {
    std::vector<std::string> up;
    // The result follows this list's order, so comparing it with a one-name vector also proves
    // that the other four looks are down. All five children must exist, since FindChild's result
    // is used unchecked.
    for (const char* name : {"NoneLook", "GoodLook", "PerfectLook", "WrongLook", "PassiveLook"}) {
      if (button_->GetNode()->FindChild(name)->ActiveSelf()) up.emplace_back(name);
    }
    return up;
  }

  Engine::Vector3 Scale() const { return Engine::UI::RectTransform::Of(button_->GetNode())->LocalScale(); }
  // The point is fixed, not computed from the button, so a press arrives only while the button
  // covers 540, 960.
  void Tap() { host_->Events().Tap({540, 960}); }

  WordButton* button_ = nullptr;
  std::vector<WordButton*> pressedBy_;
};

TEST_F(WordButtonTest, InitWritesTheWordAndShowsTheNormalLook) {
  Engine::Task<void> init = button_->Init("Pizza", 34);
  Finish(init);
  host_.Frames(30);  // the show animation is not waited for
  EXPECT_EQ(button_->word, "Pizza");
  EXPECT_EQ(button_->rate, 34);
  EXPECT_EQ(button_->wordText->GetText(), "Pizza");
  EXPECT_EQ(button_->wordButtonState, WordButtonState::Active);
  EXPECT_EQ(LooksUp(), std::vector<std::string>{"NoneLook"});
  EXPECT_FLOAT_EQ(Scale().x, 1.0f) << "the show animation grows the button";
}

TEST_F(WordButtonTest, EachLookStateLeavesExactlyItsOwnLookUp) {
  struct Case {
    WordButtonState state;
    const char* look;
  };
  // Active comes last, so NoneLook has to return after PassiveLook and is not just left over from
  // Init.
  const Case cases[] = {{WordButtonState::Good, "GoodLook"},
                        {WordButtonState::Perfect, "PerfectLook"},
                        {WordButtonState::Wrong, "WrongLook"},
                        {WordButtonState::Passive, "PassiveLook"},
                        {WordButtonState::Active, "NoneLook"}};
  Engine::Task<void> init = button_->Init("Tea", 0);
  Finish(init);
  for (const Case& c : cases) {
    Engine::Task<void> change = button_->SetWordState(c.state);
    Finish(change);
    EXPECT_EQ(button_->wordButtonState, c.state);
    EXPECT_EQ(LooksUp(), std::vector<std::string>{c.look}) << c.look;
  }
}

TEST_F(WordButtonTest, HiddenAndRemovePlayTheHideAnimationAndKeepTheLook) {
  for (WordButtonState state : {WordButtonState::Remove, WordButtonState::Hidden}) {
    // The pass before left the button at scale 0, so Init runs again to bring back the Active
    // state and NoneLook before the next hide.
    Engine::Task<void> init = button_->Init("Tea", 0);
    Finish(init);
    Engine::Task<void> change = button_->SetWordState(state);
    Finish(change);
    EXPECT_EQ(button_->wordButtonState, state);
    EXPECT_FLOAT_EQ(Scale().x, 0.0f);
    EXPECT_EQ(LooksUp(), std::vector<std::string>{"NoneLook"});
  }
}

TEST_F(WordButtonTest, ShowAndHidePlayTheirAnimationsWithoutChangingTheState) {
  Engine::Task<void> init = button_->Init("Tea", 0);
  Finish(init);
  Engine::Task<void> hide = button_->Hide();
  Finish(hide);
  EXPECT_FLOAT_EQ(Scale().x, 0.0f);
  // Unlike SetWordState(Hidden), Hide() shrinks the button to 0 but leaves the state Active.
  EXPECT_EQ(button_->wordButtonState, WordButtonState::Active);
  Engine::Task<void> show = button_->Show();
  Finish(show);
  EXPECT_FLOAT_EQ(Scale().x, 1.0f);
  EXPECT_EQ(button_->wordButtonState, WordButtonState::Active);
}

TEST_F(WordButtonTest, APressCountsOnlyWhileActiveAndClickable) {
  struct Case {
    WordButtonState state;
    bool canClick;
    bool raises;
  };
  // The first two rows differ only in canClick; the remaining rows keep it true, so there the
  // state alone must block the press.
  const Case cases[] = {{WordButtonState::Active, true, true},    {WordButtonState::Active, false, false},
                        {WordButtonState::Passive, true, false},  {WordButtonState::Remove, true, false},
                        {WordButtonState::Good, true, false},     {WordButtonState::Wrong, true, false},
                        {WordButtonState::Hidden, true, false}};
  Engine::Task<void> init = button_->Init("Tea", 0);
  Finish(init);
  for (const Case& c : cases) {
    pressedBy_.clear();
    host_.Frames(30);  // any earlier click animation is over
    // The field is written directly, not through SetWordState, so no hide animation runs for
    // Remove or Hidden. The button stays under the tap, and a missing press is due to the state
    // and not to a scale of 0.
    button_->wordButtonState = c.state;
    button_->canClick = c.canClick;
    Tap();
    EXPECT_EQ(pressedBy_.size(), c.raises ? 1U : 0U) << static_cast<int>(c.state) << " " << c.canClick;
    if (c.raises) {
      EXPECT_EQ(pressedBy_.front(), button_);
    }
    // No frame runs between the tap and this check, so a click animation started by the press is
    // still playing.
    EXPECT_EQ(button_->onClickAnimation->IsPlaying(), c.raises) << "the click animation plays only with the press";
  }
}

TEST_F(WordButtonTest, BecomingActiveMakesTheButtonUnclickable) {
  // Starting from true means the false at the end must come from the activation.
  button_->canClick = true;
  button_->GetNode()->SetActive(false);
  button_->GetNode()->SetActive(true);
  EXPECT_FALSE(button_->canClick);
}

}  // namespace
