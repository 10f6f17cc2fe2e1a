/*
 * Checks two helpers for buttons: the lookup of a look by its state, and the state change of a
 * whole list of buttons. The lookup is compared by address, while the list change is timed with
 * animations of different lengths. Those show that all changes start together but the returned
 * task follows the last button alone.
 */
#include "game/ui/ui_extensions.h"

#include "tests/game/ui/ui_fixture.h"
#include "tests/support/capture_log.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Fenra::Extensions::UI::ExtensionMethods;
using Fenra::UI::Base::Button;
using Look = Fenra::UI::Base::Button::ButtonState;
using State = Fenra::Enums::UI::State;

TEST(UIExtensionsTest, GetFindsTheFirstLookOfTheStateOrNone) {
  // The expected pointers refer into this vector, so it must not grow once the cases are built.
  // Passive stands at index 1 and 2 and the lookup must give index 1; Selected is absent and gives
  // null.
  std::vector<Look> looks(4);
  looks[0].state = State::Active;
  looks[1].state = State::Passive;
  looks[2].state = State::Passive;
  looks[3].state = State::Hidden;
  struct Case {
    State state;
    const Look* expected;
  };
  const Case cases[] = {{State::Active, &looks[0]},
                        {State::Passive, &looks[1]},
                        {State::Hidden, &looks[3]},
                        {State::Selected, nullptr}};
  for (const Case& c : cases) {
    EXPECT_EQ(ExtensionMethods::Get(looks, c.state), c.expected) << static_cast<int>(c.state);
    // The const overload has to find the same element, not a copy.
    const std::vector<Look>& constLooks = looks;
    EXPECT_EQ(ExtensionMethods::Get(constLooks, c.state), c.expected);
  }
}

class UIExtensionsSetStateTest : public UITestSupport::UIFixture {
 protected:
  // A button whose Selected look enables with an animation of that length, waited for.
  Button* AddButton(const std::string& name, float seconds) {
    auto* button = AddFull(canvas_, name)->AddComponent<Button>();
    Look look;
    look.state = State::Selected;
    // With this flag the button keeps its old state until the animation ends, which makes an
    // unfinished change visible.
    look.waitAnimationForTaskComplete = true;
    look.onEnableAnimations = {Ref(AddAnimation(canvas_, name + " on", seconds))};
    button->SetStates({look});
    return button;
  }
};

TEST_F(UIExtensionsSetStateTest, EveryButtonChangesAndTheTaskFollowsTheLastOne) {
  Button* slowFirst = AddButton("first", 0.6f);
  Button* last = AddButton("last", 0.2f);
  Engine::Task<void> all = ExtensionMethods::SetState({slowFirst, last}, State::Selected);
  EXPECT_EQ(trace_, (UITestSupport::Trace{"first on start", "last on start"}));
  // The task ends after about 0.2 s with the last button, while the first still has some 0.4 s to
  // run.
  ASSERT_TRUE(RunUntilDone(all));
  EXPECT_EQ(last->State(), State::Selected);
  EXPECT_EQ(slowFirst->State(), State::Active) << "the first change is not waited for";
  host_.Advance(0.6);
  EXPECT_EQ(slowFirst->State(), State::Selected);
}

TEST_F(UIExtensionsSetStateTest, AnEmptyListCompletesAtOnceAndMissingButtonsAreSkipped) {
  TestSupport::CaptureLog log;
  Engine::Task<void> none = ExtensionMethods::SetState({}, State::Passive);
  EXPECT_TRUE(none.IsCompleted());
  Button* button = AddButton("only", 0.1f);
  // The button has no Passive look and so nothing to wait for, and the missing button in last
  // place must not keep the task open.
  Engine::Task<void> some = ExtensionMethods::SetState({button, Engine::WeakRef<Button>()}, State::Passive);
  EXPECT_TRUE(some.IsCompleted());
  EXPECT_EQ(button->State(), State::Passive);
  EXPECT_TRUE(log.Contains("missing button", Engine::LogLevel::Error));
}

}  // namespace
