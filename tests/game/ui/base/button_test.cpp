/*
 * Checks how a button reacts to presses, how it moves between the looks assigned to its states,
 * and how a single look enables and disables. The recording subclass, the click listeners and the
 * timed animations all append to one trace, so a test can compare the exact order of events as a
 * list of words. MakeLook builds a look together with its object and animations under predictable
 * names, and Object and Animation find them again by those names. Taps pass through the event
 * system, and the tests advance the host between checks to separate what happens at once from what
 * waits for an animation.
 */
#include "game/ui/base/button.h"

#include "engine/prefs_store.h"
#include "engine/ui/event_system.h"
#include "engine/ui/text.h"
#include "game/core/sound_manager.h"
#include "tests/game/ui/ui_fixture.h"
#include "tests/support/fake_audio.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace {

using Fenra::UI::Base::Button;
using Look = Fenra::UI::Base::Button::ButtonState;
using State = Fenra::Enums::UI::State;
using UITestSupport::TimedAnimation;
using UITestSupport::Trace;

// These words serve as object names, as prefixes of animation names and trace entries, and as test
// names, so changing one also means changing the expected traces. The final return is reached only
// by a value outside the listed enumerators.
const char* NameOf(State state) {
  switch (state) {
    case State::Active:
      return "active";
    case State::Selected:
      return "selected";
    case State::Passive:
      return "passive";
    case State::Dragging:
      return "dragging";
    case State::Hidden:
      return "hidden";
  }
  return "?";
}

// Records which press operation ran, then does what the base does.
class RecordingButton final : public Button {
 public:
  explicit RecordingButton(Trace* trace) : trace_(trace) {}

 protected:
  void OnPointerDownHasActive() override {
    // The entry is written before the base runs, so whatever the base triggers, such as onClick,
    // follows it in the trace.
    trace_->push_back("has active");
    Button::OnPointerDownHasActive();
  }
  void OnPointerDownHasDisable() override {
    trace_->push_back("has disable");
    Button::OnPointerDownHasDisable();
  }
  void OnPointerDownHasSelect() override {
    trace_->push_back("has select");
    Button::OnPointerDownHasSelect();
  }

 private:
  // Not owned; it points at the fixture's trace, which the listeners write to as well.
  Trace* trace_;
};

// The saved preferences and the audio double outlive the scene.
struct SoundEnvironment {
  // Members are constructed before this body runs, so the store being registered already exists.
  // The destructor body likewise clears the registration before prefs is destroyed.
  SoundEnvironment() { Engine::PrefsStore::SetCurrent(&prefs); }
  ~SoundEnvironment() { Engine::PrefsStore::SetCurrent(nullptr); }
  // Copying is disabled because the registered pointer refers to the prefs inside this very
  // object.
  SoundEnvironment(const SoundEnvironment&) = delete;
  SoundEnvironment& operator=(const SoundEnvironment&) = delete;
  Engine::PrefsStore prefs;
  TestSupport::FakeAudio audio;
};

// The order of the bases matters: SoundEnvironment is constructed first and destroyed last, so
// preferences and audio are there for as long as the nodes of UIFixture.
class ButtonTest : public SoundEnvironment, public UITestSupport::UIFixture {
 protected:
  ButtonTest() {
    auto* sound = host_->CreateNode("SoundManager")->AddComponent<Fenra::SoundManager>();
    // Only the generic click has a clip, so click.wav among the played sounds identifies that
    // sound type.
    sound->soundClips = {{Fenra::SoundType::SFX_UI_Click_Generic, {"click.wav"}, {}}};
    buttonNode_ = AddRect(canvas_, "Button", {100, 100, 200, 100});
    button_ = buttonNode_->AddComponent<RecordingButton>(&trace_);
    button_->AddClickListener([this] { trace_.push_back("onClick"); });
    button_->PassiveClickEvent().AddListener([this] { trace_.push_back("onClickHasPassive"); });
    // The animations hang under the canvas and not under the button, so hiding a look, or
    // deactivating or destroying the button, does not take their nodes along.
    animations_ = AddFull(canvas_, "Animations");
  }

  // Tests fill this with designated initialisers, which C++ requires in declaration order, so
  // reordering the fields breaks those calls.
  struct LookOptions {
    State state = State::Active;
    float enable = 0;  // seconds of the enable animation; 0: none
    float disable = 0;
    float click = 0;
    bool waitTask = false;
    bool waitCall = false;
    bool label = false;
  };

  // A look with one object under the button (named after the state) and the animations asked for,
  // named "<state> on", "<state> off" and "<state> click".
  Look MakeLook(const LookOptions& options) {
    Look look;
    look.state = options.state;
    look.waitAnimationForTaskComplete = options.waitTask;
    look.waitAnimationForCallEvent = options.waitCall;
    const std::string name = NameOf(options.state);
    // The object takes the state's name, and Object looks it up by that name, so a test should
    // build only one look per state.
    Engine::Node* object = AddFull(buttonNode_, name);
    look.objects = {object};
    // The label starts out with the state's name, which lets a test recognise text that was not
    // changed.
    if (options.label) look.text = object->AddComponent<Engine::UI::Text>(name);
    if (options.enable > 0) look.onEnableAnimations = {Ref(AddAnimation(animations_, name + " on", options.enable))};
    if (options.disable > 0) look.onDisableAnimations = {Ref(AddAnimation(animations_, name + " off", options.disable))};
    if (options.click > 0) look.onClickAnimations = {Ref(AddAnimation(animations_, name + " click", options.click))};
    return look;
  }

  Engine::Node* Object(State state) const { return buttonNode_->FindChild(NameOf(state)); }
  TimedAnimation* Animation(const std::string& name) const {
    // The node name carries the suffix Animation: "active click" is found as "active
    // clickAnimation". The result is null when the look was made without that animation.
    Engine::Node* node = animations_->FindChild(name + "Animation");
    return node != nullptr ? node->GetComponent<TimedAnimation>() : nullptr;
  }
  // The point (200, 150) is the middle of the button's rect, taking {100, 100, 200, 100} as
  // position and size.
  void Tap() { host_->Events().Tap({200, 150}); }

  Engine::Node* buttonNode_ = nullptr;
  RecordingButton* button_ = nullptr;
  Engine::Node* animations_ = nullptr;
};

// ---- presses ----

struct PressCase {
  State state;
  // The complete trace directly after the tap, before any frame has passed.
  Trace expected;
};
void PrintTo(const PressCase& c, std::ostream* os) { *os << NameOf(c.state); }


class ButtonPressTest : public ButtonTest, public ::testing::WithParamInterface<PressCase> {};

TEST_P(ButtonPressTest, APressPlaysTheSoundAndTheClickAnimationsThenActsOnTheState) {
  const PressCase& c = GetParam();
  std::vector<Look> looks;
  // All five looks get a click animation, so an animation started for a state other than the
  // current one would appear in the trace.
  for (State state : {State::Active, State::Selected, State::Passive, State::Dragging, State::Hidden}) {
    looks.push_back(MakeLook({.state = state, .click = 0.1f}));
  }
  button_->SetStates(looks);
  button_->SetInitialState(c.state);
  Tap();
  // The click animation lasts 0.1 s and no time has passed, so the trace holds its start but no
  // end: without waitCall the action does not wait for it.
  EXPECT_EQ(trace_, c.expected);
  host_.Frame();
  // The size is asserted first, since the next line reads element 0.
  ASSERT_EQ(audio.Played().size(), 1u);
  EXPECT_EQ(audio.Played()[0].clip, "click.wav");
}

// Dragging and Hidden still play the sound and start their click animation but run no press
// operation. For Passive the event fires before the operation, while for Active and Selected the
// operation comes before onClick.
INSTANTIATE_TEST_SUITE_P(
    States, ButtonPressTest,
    ::testing::Values(PressCase{State::Active, {"active click start", "has active", "onClick"}},
                      PressCase{State::Selected, {"selected click start", "has select", "onClick"}},
                      PressCase{State::Passive, {"passive click start", "onClickHasPassive", "has disable"}},
                      PressCase{State::Dragging, {"dragging click start"}},
                      PressCase{State::Hidden, {"hidden click start"}}),
    [](const ::testing::TestParamInfo<PressCase>& test) { return std::string(NameOf(test.param.state)); });

TEST_F(ButtonTest, WhileCanClickIsFalseAPressDoesNothingButAnExternalPressStillActs) {
  button_->SetStates({MakeLook({.state = State::Active, .click = 0.1f})});
  button_->canClick = false;
  Tap();
  host_.Frame();
  EXPECT_TRUE(trace_.empty());
  EXPECT_TRUE(audio.Played().empty());
  EXPECT_EQ(Animation("active click")->Starts(), 0);

  // The flag canClick is still false here; the external press passes it by and gives the same
  // trace and sound as a normal press.
  button_->OnClickExternalButton();
  EXPECT_EQ(trace_, (Trace{"active click start", "has active", "onClick"}));
  host_.Frame();
  EXPECT_EQ(audio.Played().size(), 1u);
}

TEST_F(ButtonTest, WithoutTheClickSoundFlagNoSoundPlays) {
  button_->playSoundOnClick = false;
  Tap();
  host_.Frame();
  // No looks were set, so no animation entry appears, and "has active" shows that a new button
  // starts out in the Active state.
  EXPECT_EQ(trace_, (Trace{"has active", "onClick"}));
  EXPECT_TRUE(audio.Played().empty());
}

struct WaitCase {
  const char* name;
  // Empty means that the state is left alone while the click animation runs.
  std::optional<State> changeTo;
  // Only the entries that follow the start and end of the click animation; the test puts those two
  // in front.
  Trace afterWait;
};
void PrintTo(const WaitCase& c, std::ostream* os) { *os << c.name; }


class ButtonWaitTest : public ButtonTest, public ::testing::WithParamInterface<WaitCase> {};

TEST_P(ButtonWaitTest, WaitAnimationForCallEventActsOnTheStateFoundAfterTheClickAnimations) {
  const WaitCase& c = GetParam();
  button_->SetStates({MakeLook({.state = State::Active, .click = 0.3f, .waitCall = true})});
  Tap();
  // Half of the 0.3 s click animation has passed, so its start is on record but no press operation
  // may have run yet.
  host_.Advance(0.15);
  EXPECT_EQ(trace_, Trace{"active click start"});
  if (c.changeTo) {
    // The Active look does not wait for its animations and the new state has no look, so the
    // change is complete when the call returns.
    Engine::Task<void> change = button_->SetState(*c.changeTo, false);
    ASSERT_TRUE(change.IsCompleted());
  }
  // At 0.45 s the click animation has ended and the delayed action has run.
  host_.Advance(0.3);
  Trace expected{"active click start", "active click end"};
  expected.insert(expected.end(), c.afterWait.begin(), c.afterWait.end());
  EXPECT_EQ(trace_, expected);
}

// The second and third rows show that the state is read after the wait and not at the tap: Hidden
// drops the action, and Passive replaces it with its own.
INSTANTIATE_TEST_SUITE_P(Cases, ButtonWaitTest,
                         ::testing::Values(WaitCase{"StillActive", std::nullopt, {"has active", "onClick"}},
                                           WaitCase{"NowHidden", State::Hidden, {}},
                                           WaitCase{"NowPassive", State::Passive, {"onClickHasPassive", "has disable"}}),
                         [](const ::testing::TestParamInfo<WaitCase>& test) { return std::string(test.param.name); });

// ---- state changes ----

struct ChangeCase {
  const char* name;
  State to;
  bool force;
  bool waitTask;
  // The trace when SetState returns, before any frame; atEnd is the trace once the change has
  // completed.
  Trace atOnce;
  bool doneAtOnce;
  Trace atEnd;
};
void PrintTo(const ChangeCase& c, std::ostream* os) { *os << c.name; }


class ButtonChangeTest : public ButtonTest, public ::testing::WithParamInterface<ChangeCase> {};

TEST_P(ButtonChangeTest, SetStateDisablesTheOldLookEnablesTheNewOneAndOnlyThenStoresTheState) {
  const ChangeCase& c = GetParam();
  // Both looks share one waitTask value, so a row waits either for the disable and the enable or
  // for neither.
  button_->SetStates({MakeLook({.state = State::Active, .enable = 0.2f, .disable = 0.2f, .waitTask = c.waitTask}),
                      MakeLook({.state = State::Selected, .enable = 0.2f, .disable = 0.2f, .waitTask = c.waitTask})});
  Object(State::Selected)->SetActive(false);  // as the prefab leaves a look that is not on
  Engine::Task<void> change = button_->SetState(c.to, c.force);
  EXPECT_EQ(trace_, c.atOnce);
  EXPECT_EQ(change.IsCompleted(), c.doneAtOnce);
  if (!c.doneAtOnce) {
    // The 0.2 s disable is over and the 0.2 s enable is half through, so this looks at the state
    // while the new look is already coming on.
    host_.Advance(0.3);
    EXPECT_EQ(button_->State(), State::Active) << "the state is stored when the change ends";
    ASSERT_TRUE(RunUntilDone(change));
  }
  EXPECT_EQ(trace_, c.atEnd);
  EXPECT_EQ(button_->State(), c.to);
  EXPECT_EQ(Object(State::Active)->ActiveSelf(), c.to == State::Active);
  EXPECT_EQ(Object(State::Selected)->ActiveSelf(), c.to == State::Selected);
}

// Without force, asking for the current state does nothing. With force the same look goes off and
// on again. The row that does not wait has equal traces because no time passes before the second
// comparison.
INSTANTIATE_TEST_SUITE_P(
    Cases, ButtonChangeTest,
    ::testing::Values(ChangeCase{"SameStateWithoutForce", State::Active, false, true, {}, true, {}},
                      ChangeCase{"SameStateWithForce",
                                 State::Active,
                                 true,
                                 true,
                                 {"active off start"},
                                 false,
                                 {"active off start", "active off end", "active on start", "active on end"}},
                      ChangeCase{"OtherStateWaited",
                                 State::Selected,
                                 false,
                                 true,
                                 {"active off start"},
                                 false,
                                 {"active off start", "active off end", "selected on start", "selected on end"}},
                      ChangeCase{"OtherStateNotWaited",
                                 State::Selected,
                                 false,
                                 false,
                                 {"active off start", "selected on start"},
                                 true,
                                 {"active off start", "selected on start"}}),
    [](const ::testing::TestParamInfo<ChangeCase>& test) { return std::string(test.param.name); });

// The change completes without the 0.4 s enable animation, which must then run to its natural end
// instead of being stopped with the task.
TEST_F(ButtonTest, ALookThatDoesNotWaitLeavesItsAnimationsPlaying) {
  button_->SetStates({MakeLook({.state = State::Selected, .enable = 0.4f})});
  Engine::Task<void> change = button_->SetState(State::Selected, false);
  EXPECT_TRUE(change.IsCompleted());
  host_.Frame();
  EXPECT_TRUE(Animation("selected on")->IsPlaying());
  host_.Advance(0.5);
  EXPECT_EQ(Animation("selected on")->Ends(), 1);
}

// The Hidden look owns an object as well. It must be inactive both after entering that state and
// after leaving it, so neither step may switch it on.
TEST_F(ButtonTest, TheHiddenLookHidesItsObjectsAndLeavesThemHiddenWhenLeft) {
  button_->SetStates({MakeLook({.state = State::Active}), MakeLook({.state = State::Hidden})});
  Engine::Task<void> hide = button_->SetState(State::Hidden, false);
  EXPECT_FALSE(Object(State::Active)->ActiveSelf());
  EXPECT_FALSE(Object(State::Hidden)->ActiveSelf());
  Engine::Task<void> back = button_->SetState(State::Active, false);
  EXPECT_TRUE(Object(State::Active)->ActiveSelf());
  EXPECT_FALSE(Object(State::Hidden)->ActiveSelf());
  EXPECT_EQ(button_->State(), State::Active);
}

TEST_F(ButtonTest, AStateWithoutALookIsStillStored) {
  button_->SetStates({MakeLook({.state = State::Active})});
  Engine::Task<void> change = button_->SetState(State::Dragging, false);
  EXPECT_TRUE(change.IsCompleted());
  EXPECT_EQ(button_->State(), State::Dragging);
  // The old look is switched off even though the new state has none to switch on.
  EXPECT_FALSE(Object(State::Active)->ActiveSelf());
}

TEST_F(ButtonTest, EnablingTheButtonReplaysTheOnEnableLookEvenInThatState) {
  button_->SetStates({MakeLook({.state = State::Selected, .enable = 0.1f, .disable = 0.1f})});
  button_->SetOnEnableState(State::Selected, true);
  // In the first round the button comes from Active, which has no look here, so only the enable
  // animation starts. In the second it is already Selected, so the disable animation starts too.
  for (int i = 1; i <= 2; ++i) {
    buttonNode_->SetActive(false);
    buttonNode_->SetActive(true);
    host_.Advance(0.3);
    EXPECT_EQ(button_->State(), State::Selected);
    EXPECT_EQ(Animation("selected on")->Starts(), i);
  }
  // The second time the button was already Selected: the look was switched off and on again.
  EXPECT_EQ(Animation("selected off")->Starts(), 1);
}

TEST_F(ButtonTest, AChangeAwaitedElsewhereEndsQuietlyWhenTheButtonIsDestroyed) {
  button_->SetStates({MakeLook({.state = State::Active, .disable = 0.3f, .waitTask = true}),
                      MakeLook({.state = State::Selected, .enable = 0.3f, .waitTask = true})});
  Engine::Task<void> change = button_->SetState(State::Selected, false);
  // The button is destroyed 0.1 s into the 0.3 s disable, while the enable of the next look is
  // still to come. The change must then end without a fault and without starting that enable.
  host_.Advance(0.1);
  Engine::Destroy(buttonNode_);
  host_.Frame();
  ASSERT_TRUE(RunUntilDone(change));
  EXPECT_FALSE(change.IsFaulted());
  EXPECT_EQ(Animation("selected on")->Starts(), 0);
}

TEST_F(ButtonTest, SetTextWritesTheLabelOfOneStateOrOfEveryLook) {
  // The Passive look has no label, so the call that addresses every look also has to cope with one
  // that has no text.
  button_->SetStates({MakeLook({.state = State::Active, .label = true}), MakeLook({.state = State::Selected, .label = true}),
                      MakeLook({.state = State::Passive})});
  const auto label = [this](State state) { return Object(state)->GetComponent<Engine::UI::Text>()->GetText(); };
  button_->SetText("Play", State::Selected);
  EXPECT_EQ(label(State::Active), "active");
  EXPECT_EQ(label(State::Selected), "Play");
  // Dragging has no look here, so this call finds no label to write to.
  button_->SetText("Nope", State::Dragging);
  button_->SetText("Go");
  EXPECT_EQ(label(State::Active), "Go");
  EXPECT_EQ(label(State::Selected), "Go");
}

TEST_F(ButtonTest, ARemovedClickListenerIsNotCalled) {
  int clicks = 0;
  const Fenra::UI::Events::ListenerId id = button_->AddClickListener([&clicks] { ++clicks; });
  button_->playSoundOnClick = false;
  Tap();
  // The removal reports success, and the count stays at 1 from the tap before it, so the second
  // tap did not reach the listener.
  EXPECT_TRUE(button_->RemoveClickListener(id));
  Tap();
  EXPECT_EQ(clicks, 1);
}

// ---- a look's own steps ----

struct CutCase {
  const char* name;
  bool force;
  // Whether Disable must stop the enable animation that is still being waited for.
  bool cut;
};
void PrintTo(const CutCase& c, std::ostream* os) { *os << c.name; }


class ButtonLookTest : public ButtonTest, public ::testing::WithParamInterface<CutCase> {};

TEST_P(ButtonLookTest, ADisableCutsAWaitedEnableShortUnlessForced) {
  const CutCase& c = GetParam();
  // The look is used directly, with no button driving it. It is declared before both tasks and
  // therefore destroyed after them.
  Look look = MakeLook({.state = State::Active, .enable = 0.5f, .waitTask = true});
  Engine::Task<void> enabling = look.Enable(false);
  host_.Frame();
  EXPECT_TRUE(look.PlayingEnable());
  EXPECT_TRUE(Animation("active on")->IsPlaying());

  Engine::Task<void> disabling = look.Disable(c.force);
  // The look has no disable animation, so there is nothing to wait for in either row.
  EXPECT_TRUE(disabling.IsCompleted());
  EXPECT_EQ(look.PlayingEnable(), !c.cut);
  EXPECT_EQ(Animation("active on")->IsPlaying(), !c.cut);
  // The object is hidden in both rows; force decides only whether the running enable is left to
  // finish.
  EXPECT_FALSE(Object(State::Active)->ActiveSelf());
  // The enable task ends either way: soon after being cut, or once its 0.5 s have run out. The
  // counters then show exactly one stop or one natural end.
  ASSERT_TRUE(RunUntilDone(enabling));
  EXPECT_EQ(Animation("active on")->Stops(), c.cut ? 1 : 0);
  EXPECT_EQ(Animation("active on")->Ends(), c.cut ? 0 : 1);
  EXPECT_FALSE(look.PlayingEnable());
}

INSTANTIATE_TEST_SUITE_P(Cases, ButtonLookTest,
                         ::testing::Values(CutCase{"NotForced", false, true}, CutCase{"Forced", true, false}),
                         [](const ::testing::TestParamInfo<CutCase>& test) { return std::string(test.param.name); });

}  // namespace
