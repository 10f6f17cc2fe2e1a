/*
 * Drives a UI element through show, hide and their forced forms, checking the order of callbacks
 * and animations, the raycasters below the element and the element's activity. The fixture's
 * callbacks and the timed animations append to one shared trace, so a single comparison covers the
 * whole order. An operation runs at once up to its first wait, which is why several checks stand
 * right after the call; from there the tests move the host's time forward. Tests that begin with
 * an inactive node clear the trace after switching it off, so only the operation under test is
 * recorded.
 */
#include "game/ui/ui_element.h"

#include "engine/awaiters.h"
#include "engine/task_scope.h"
#include "engine/ui/event_system.h"
#include "game/ui/animation/animation_group.h"
#include "game/ui/base/button.h"
#include "tests/game/ui/ui_fixture.h"
#include "tests/support/capture_log.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <ostream>
#include <string>
#include <vector>

namespace {

using Fenra::UI::UIElement;
using Fenra::UI::Animation::UIAnimationList;
using Fenra::UI::Animation::AnimationGroup::AnimationGroup;
using UITestSupport::TimedAnimation;
using UITestSupport::Trace;

// The element starts out active, with a raycaster on its own node. A test that needs a hidden
// start calls SetActive(false) itself.
class UIElementTest : public UITestSupport::UIFixture {
 protected:
  UIElementTest() {
    node_ = AddFull(canvas_, "Element", true);
    element_ = node_->AddComponent<UIElement>();
    // A test may replace one of these callbacks, as the raycaster test does with onCompleteShow;
    // that entry is then absent from the trace.
    element_->onStartShow = [this] { trace_.push_back("onStartShow"); };
    element_->onCompleteShow = [this] { trace_.push_back("onCompleteShow"); };
    element_->onStartHide = [this] { trace_.push_back("onStartHide"); };
    element_->onCompleteHide = [this] { trace_.push_back("onCompleteHide"); };
  }

  // Every raycaster of the element's subtree, inactive ones included.
  std::vector<bool> RaycastersEnabled() const {
    std::vector<bool> enabled;
    // The search includes node_ itself, so an element without children gives one entry. The
    // canvas's raycaster sits above node_ and is not counted.
    for (auto* raycaster : node_->GetComponentsInChildren<Engine::UI::GraphicRaycaster>(true)) {
      enabled.push_back(raycaster->Enabled());
    }
    return enabled;
  }

  Engine::Node* node_ = nullptr;
  UIElement* element_ = nullptr;
};

// ---- animation lists ----

struct ListCase {
  const char* name;
  bool hide;
  bool inTurn;
  // Seconds until the sequence completes: the longest (together) or the sum (in turn).
  double expected;
  // Animations that have started by the time the call returns: both when they play together, just
  // the first when they play in turn.
  Trace startsAtOnce;
};
// GoogleTest finds this overload by argument-dependent lookup and uses it to print the parameter
// by name instead of as raw bytes.
void PrintTo(const ListCase& c, std::ostream* os) { *os << c.name; }


class UIElementListTest : public UIElementTest, public ::testing::WithParamInterface<ListCase> {};

TEST_P(UIElementListTest, WaitsForTheLongestTogetherOrForTheSumInTurn) {
  const ListCase& c = GetParam();
  // The shorter animation stands first in the list, so playing together lasts max(0.2, 0.5) = 0.5
  // s and playing in turn 0.2 + 0.5 = 0.7 s.
  TimedAnimation* shortOne = AddAnimation(node_, "short", 0.2f);
  TimedAnimation* longOne = AddAnimation(node_, "long", 0.5f);
  const UIAnimationList list{Ref(shortOne), Ref(longOne)};
  if (c.hide) {
    element_->SetHideAnimations(list);
    element_->playHideAnimationsInTurn = c.inTurn;
  } else {
    element_->SetShowAnimations(list);
    element_->playShowAnimationsInTurn = c.inTurn;
    // Show begins with an inactive node, so the IsActive check right after the call proves that
    // the node is switched on at the start of the sequence, not at its end.
    node_->SetActive(false);
  }
  trace_.clear();

  Engine::Task<void> sequence = c.hide ? element_->Hide() : element_->Show();
  Trace expectedStart{c.hide ? "onStartHide" : "onStartShow"};
  expectedStart.insert(expectedStart.end(), c.startsAtOnce.begin(), c.startsAtOnce.end());
  EXPECT_EQ(trace_, expectedStart);
  EXPECT_TRUE(element_->IsActive());

  // Stops 0.1 s short of the end, at 0.4 s or 0.6 s. An in-turn row that wrongly played its
  // animations together would be done by 0.5 s and fail here.
  host_.Advance(c.expected - 0.1);
  EXPECT_FALSE(sequence.IsCompleted());
  EXPECT_TRUE(element_->IsActive());
  // Brings the total to 0.65 s or 0.85 s, which leaves 0.15 s for waits that end on a frame
  // boundary.
  host_.Advance(0.25);
  ASSERT_TRUE(sequence.IsCompleted());
  EXPECT_EQ(element_->IsActive(), !c.hide);
  EXPECT_EQ(trace_.back(), c.hide ? "onCompleteHide" : "onCompleteShow");
  EXPECT_EQ(shortOne->Ends(), 1);
  EXPECT_EQ(longOne->Ends(), 1);
  if (c.inTurn) {
    // Equal times are accepted, because the second animation may start in the very frame that ends
    // the first.
    EXPECT_GE(longOne->StartedAt(), shortOne->EndedAt());
  }
}

// The last argument turns each case's name into the test's suffix; GoogleTest requires these to be
// unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Lists, UIElementListTest,
    ::testing::Values(ListCase{"ShowTogether", false, false, 0.5, {"short start", "long start"}},
                      ListCase{"ShowInTurn", false, true, 0.7, {"short start"}},
                      ListCase{"HideTogether", true, false, 0.5, {"short start", "long start"}},
                      ListCase{"HideInTurn", true, true, 0.7, {"short start"}}),
    [](const ::testing::TestParamInfo<ListCase>& test) { return std::string(test.param.name); });

TEST_F(UIElementTest, ShowCompletesAfterInputIsOnAgainAndOnCompleteShowHasRun) {
  // Makes three raycasters in all: the element's own, one below an inactive child and one switched
  // off beforehand. The show is expected to turn on all three, so an earlier disabled state is not
  // restored.
  Engine::Node* inactiveChild = AddFull(node_, "InactiveChild", true);
  inactiveChild->SetActive(false);
  Engine::Node* disabledBefore = AddFull(node_, "DisabledBefore", true);
  disabledBefore->GetComponent<Engine::UI::GraphicRaycaster>()->SetEnabled(false);
  element_->SetShowAnimations({Ref(AddAnimation(node_, "show", 0.3f))});
  std::vector<bool> atComplete;
  // The states are copied inside the callback, because a check after the task has completed could
  // not tell whether input came back before or after onCompleteShow.
  element_->onCompleteShow = [this, &atComplete] { atComplete = RaycastersEnabled(); };

  Engine::Task<void> shown = element_->Show();
  EXPECT_EQ(RaycastersEnabled(), (std::vector<bool>{false, false, false}));
  host_.Advance(0.2);
  EXPECT_EQ(RaycastersEnabled(), (std::vector<bool>{false, false, false}));
  ASSERT_TRUE(RunUntilDone(shown));
  EXPECT_EQ(atComplete, (std::vector<bool>{true, true, true}));

  Engine::Task<void> hidden = element_->Hide();
  ASSERT_TRUE(RunUntilDone(hidden));
  EXPECT_FALSE(node_->ActiveSelf());
  // Input stays off below a hidden element until its next show completes.
  EXPECT_EQ(RaycastersEnabled(), (std::vector<bool>{false, false, false}));
  // ForceShow has no animations here, yet its completion turns input on again just as that of Show
  // does.
  Engine::Task<void> forced = element_->ForceShow();
  ASSERT_TRUE(RunUntilDone(forced));
  EXPECT_EQ(RaycastersEnabled(), (std::vector<bool>{true, true, true}));
}

TEST_F(UIElementTest, ATapOnAButtonBelowDoesNothingUntilTheShowCompletes) {
  // The button gets an image but no raycaster of its own. It covers x 100 to 300 and y 100 to 200,
  // so the tap at (200, 150) lands in its centre.
  Engine::Node* buttonNode = AddRect(node_, "Button", {100, 100, 200, 100});
  auto* button = buttonNode->AddComponent<Fenra::UI::Base::Button>();
  button->playSoundOnClick = false;
  int clicks = 0;
  button->AddClickListener([&clicks] { ++clicks; });
  element_->SetShowAnimations({Ref(AddAnimation(node_, "show", 0.5f))});
  const Engine::Vector2 onButton{200, 150};

  Engine::Task<void> shown = element_->Show();
  host_.Frame();
  // The raycast is checked apart from the tap, so a failure tells whether the button was hit at
  // all or was hit and ignored.
  EXPECT_TRUE(host_->Events().RaycastAll(onButton).empty());
  host_->Events().Tap(onButton);
  EXPECT_EQ(clicks, 0);
  ASSERT_TRUE(RunUntilDone(shown));
  host_->Events().Tap(onButton);
  EXPECT_EQ(clicks, 1);
}

TEST_F(UIElementTest, ShowOnAnActiveElementRunsTheWholeSequenceAgain) {
  TimedAnimation* show = AddAnimation(node_, "show", 0.1f);
  element_->SetShowAnimations({Ref(show)});
  // The fixture's element is active from the beginning, so even the first round shows an active
  // element; the second repeats it after a completed show.
  for (int i = 0; i < 2; ++i) {
    Engine::Task<void> shown = element_->Show();
    ASSERT_TRUE(RunUntilDone(shown));
  }
  EXPECT_EQ(show->Ends(), 2);
  EXPECT_EQ(trace_, (Trace{"onStartShow", "show start", "show end", "onCompleteShow", "onStartShow", "show start",
                           "show end", "onCompleteShow"}));
}

// ---- groups ----

TEST_F(UIElementTest, GroupsPlayStrictlyOneAfterAnotherAndTheListAfterTheLastPass) {
  // Builds a group with one batch of one animation. Delays are in milliseconds but the animation's
  // length is in seconds. playWhenEnabled is cleared so that the group runs just from the
  // element's sequence; an extra start would spoil the exact trace.
  const auto addGroup = [this](const char* name, int batchDelayMs, int loopDelayMs, float animationSeconds) {
    Engine::Node* groupNode = node_->AddChild(std::string(name) + "Group");
    auto* group = groupNode->AddComponent<AnimationGroup>();
    group->playWhenEnabled = false;
    AnimationGroup::Group batch;
    batch.animations = {Ref(AddAnimation(groupNode, name, animationSeconds))};
    batch.delay = batchDelayMs;
    group->groups.push_back(batch);
    group->loopDelay = loopDelayMs;
    return group;
  };
  AnimationGroup* first = addGroup("first", 0, 300, 0.1f);
  AnimationGroup* second = addGroup("second", 100, 200, 0.1f);
  TimedAnimation* list = AddAnimation(node_, "list", 0.2f);
  // The empty reference between the two groups must be passed over without ending the sequence, or
  // "second start" would not appear in the trace.
  element_->SetShowAnimationGroups({first, Engine::WeakRef<AnimationGroup>(), second});
  element_->SetShowAnimations({Ref(list)});
  node_->SetActive(false);
  trace_.clear();

  Engine::Task<void> shown = element_->Show();
  ASSERT_TRUE(RunUntilDone(shown));
  // The first animation ends after 100 ms of its group's 300 ms pass. The second therefore starts
  // at about 300 + 100 = 400 ms, and the list at about 300 + 300 = 600 ms. The bounds below allow
  // 20 ms less than these gaps.
  EXPECT_EQ(trace_, (Trace{"onStartShow", "first start", "first end", "second start", "second end", "list start",
                           "list end", "onCompleteShow"}));
  auto* firstAnimation = first->GetNode()->GetComponentInChildren<TimedAnimation>();
  auto* secondAnimation = second->GetNode()->GetComponentInChildren<TimedAnimation>();
  // The second group starts once the first pass (300 ms) is over and waits its own batch delay.
  EXPECT_GE(secondAnimation->StartedAt() - firstAnimation->StartedAt(), 0.38);
  // The list starts once the second pass (100 + 200 ms) is over.
  EXPECT_GE(list->StartedAt() - secondAnimation->StartedAt(), 0.18);
}

// ---- hide, force and the activity switch ----

TEST_F(UIElementTest, HideOnAnInactiveElementCompletesAtOnceAndTouchesNothing) {
  TimedAnimation* hide = AddAnimation(node_, "hide", 0.3f);
  element_->SetHideAnimations({Ref(hide)});
  node_->SetActive(false);
  trace_.clear();

  Engine::Task<void> hidden = element_->Hide();
  EXPECT_TRUE(hidden.IsCompleted());
  EXPECT_TRUE(trace_.empty());
  EXPECT_EQ(hide->Starts(), 0);
  EXPECT_FALSE(node_->ActiveSelf());
  // The raycaster is still on because the call returns before the step that turns input off,
  // unlike a hide of an active element.
  EXPECT_EQ(RaycastersEnabled(), std::vector<bool>{true});
}

struct ActivityCase {
  const char* name;
  bool startActive;
  // The forced forms skip the onStart callback but still run their animations and the onComplete
  // callback.
  Trace expected;
};
void PrintTo(const ActivityCase& c, std::ostream* os) { *os << c.name; }


class UIElementActivityTest : public UIElementTest, public ::testing::WithParamInterface<ActivityCase> {};

// With setActiveOnComplete clear, the callbacks and animations run and the node's activity never changes.
TEST_P(UIElementActivityTest, SetActiveOnCompleteFalseLeavesTheActivityAlone) {
  const ActivityCase& c = GetParam();
  // The animations hang beside the element, not below it: in the Show rows the element's node
  // stays inactive throughout, and so would everything under it.
  Engine::Node* outside = AddFull(canvas_, "Animations");
  const UIAnimationList list{Ref(AddAnimation(outside, "anim", 0.1f))};
  element_->SetShowAnimations(list);
  element_->SetHideAnimations(list);
  element_->SetForceShowAnimations(list);
  element_->SetForceHideAnimations(list);
  element_->setActiveOnComplete = false;
  // Each row starts in the state opposite to the one its operation normally leaves, so an unwanted
  // switch would be visible. A hide also needs an active start, since on an inactive element it
  // returns at once.
  node_->SetActive(c.startActive);
  trace_.clear();

  const std::string op = c.name;
  // The case name selects the operation, and a name that matches none of the first three falls
  // through to ForceHide. A new row needs its own branch here.
  Engine::Task<void> sequence = op == "Show"        ? element_->Show()
                                : op == "ForceShow" ? element_->ForceShow()
                                : op == "Hide"      ? element_->Hide()
                                                    : element_->ForceHide();
  ASSERT_TRUE(RunUntilDone(sequence));
  EXPECT_EQ(trace_, c.expected);
  EXPECT_EQ(node_->ActiveSelf(), c.startActive);
}

INSTANTIATE_TEST_SUITE_P(
    Operations, UIElementActivityTest,
    ::testing::Values(ActivityCase{"Show", false, {"onStartShow", "anim start", "anim end", "onCompleteShow"}},
                      ActivityCase{"ForceShow", false, {"anim start", "anim end", "onCompleteShow"}},
                      ActivityCase{"Hide", true, {"onStartHide", "anim start", "anim end", "onCompleteHide"}},
                      ActivityCase{"ForceHide", true, {"anim start", "anim end", "onCompleteHide"}}),
    [](const ::testing::TestParamInfo<ActivityCase>& test) { return std::string(test.param.name); });

// ShowHide goes through the virtual operations.
class RecordingElement final : public UIElement {
 public:
  // The list is borrowed, not owned, and must be alive whenever one of the operations is called.
  explicit RecordingElement(std::vector<std::string>* calls) : calls_(calls) {}
  Engine::Task<void> Show() override { return Record("Show"); }
  Engine::Task<void> ForceShow() override { return Record("ForceShow"); }
  Engine::Task<void> Hide() override { return Record("Hide"); }
  Engine::Task<void> ForceHide() override { return Record("ForceHide"); }

 private:
  Engine::Task<void> Record(const char* name) {
    calls_->push_back(name);
    // An already completed task lets the caller check the result without running any frames.
    return Engine::CompletedTask();
  }
  std::vector<std::string>* calls_;
};

TEST_F(UIElementTest, ShowHidePicksTheOperationThroughItsOverride) {
  struct Case {
    bool status;
    bool force;
    const char* expected;
  };
  const Case cases[] = {{true, false, "Show"}, {true, true, "ForceShow"}, {false, false, "Hide"}, {false, true, "ForceHide"}};
  for (const Case& c : cases) {
    std::vector<std::string> calls;
    // Each case gets a new element and a new list, so a second operation called by mistake would
    // show up as an extra entry.
    auto* recording = canvas_->AddChild("Recording")->AddComponent<RecordingElement>(&calls);
    Engine::Task<void> chosen = recording->ShowHide(c.status, c.force);
    EXPECT_TRUE(chosen.IsCompleted());
    EXPECT_EQ(calls, std::vector<std::string>{c.expected}) << c.status << c.force;
  }
}

// ---- when enabled, and failures nobody waits for ----

// The element's own enable notice comes before its children are active: these animations live beside it.
TEST_F(UIElementTest, ShowOnEnableShowsWheneverTheNodeBecomesActive) {
  TimedAnimation* show = AddAnimation(canvas_, "show", 0.1f);
  element_->SetShowAnimations({Ref(show)});
  element_->showOnEnable = true;
  // showOnEnable acts on the change from inactive to active. The element is already active here,
  // so it has to be switched off first.
  node_->SetActive(false);
  trace_.clear();
  node_->SetActive(true);
  // The show begins inside SetActive(true) itself, before any frame has run.
  EXPECT_EQ(trace_, (Trace{"onStartShow", "show start"}));
  host_.Advance(0.3);
  EXPECT_EQ(trace_.back(), "onCompleteShow");
  EXPECT_EQ(RaycastersEnabled(), std::vector<bool>{true});
}

TEST_F(UIElementTest, AFailingShowThatNobodyAwaitsIsLoggedAndEnds) {
  TestSupport::CaptureLog log;
  // The last argument makes the run fail right after it records its start, so neither "broken end"
  // nor "broken stopped" can follow.
  element_->SetShowAnimations({Ref(AddAnimation(canvas_, "broken", 0.1f, true))});
  element_->showOnEnable = true;
  node_->SetActive(false);
  trace_.clear();

  node_->SetActive(true);
  host_.Advance(0.2);
  EXPECT_TRUE(log.Contains("the target is missing", Engine::LogLevel::Error));
  // A failed show must also leave the element's own task list, or the finished work would pile up
  // there.
  EXPECT_EQ(element_->Tasks().Count(), 0u);
  // The completion step did not run: input stays off.
  EXPECT_EQ(trace_, (Trace{"onStartShow", "broken start"}));
  EXPECT_EQ(RaycastersEnabled(), std::vector<bool>{false});
}

TEST_F(UIElementTest, AFailingHideFailsItsTaskAndLeavesTheElementActive) {
  TestSupport::CaptureLog log;
  element_->SetHideAnimations({Ref(AddAnimation(node_, "broken", 0.1f, true))});
  Engine::Task<void> hidden = element_->Hide();
  // A faulted task counts as completed, so the wait ends normally and the failure has to be
  // checked separately.
  ASSERT_TRUE(RunUntilDone(hidden));
  EXPECT_TRUE(hidden.IsFaulted());
  // The node is switched off in the completion step, which a failed animation never reaches.
  EXPECT_TRUE(node_->ActiveSelf());
  EXPECT_EQ(trace_, (Trace{"onStartHide", "broken start"}));
}

// A completion step with waits of its own runs as the element's work; when it fails, that is logged.
class SlowCompletion final : public UIElement {
 public:
  // CompleteShow returns nothing to wait for, so the coroutine is handed to the element's own
  // tasks and Show goes on without it.
  void CompleteShow() override { StartTask(FinishLater()); }

 private:
  Engine::Task<void> FinishLater() {
    Engine::NextFrame frame;
    co_await frame;
    // The base step runs after the wait, so onCompleteShow comes one frame later than the end of
    // the show.
    UIElement::CompleteShow();
    // Thrown after the base step, so the test can see both the callback and the logged failure
    // from one run.
    throw std::runtime_error("late completion failed");
  }
};

TEST_F(UIElementTest, ACompletionOverrideThatWaitsLetsTheShowCompleteAtItsFirstWait) {
  TestSupport::CaptureLog log;
  auto* slow = AddFull(canvas_, "Slow", true)->AddComponent<SlowCompletion>();
  int completions = 0;
  slow->onCompleteShow = [&completions] { ++completions; };
  Engine::Task<void> shown = slow->Show();
  // Without animations nothing in the sequence waits, so Show is finished when it returns,
  // although onCompleteShow has not run yet.
  EXPECT_TRUE(shown.IsCompleted());
  EXPECT_EQ(completions, 0);
  host_.Frame();
  EXPECT_EQ(completions, 1);
  EXPECT_TRUE(log.Contains("late completion failed", Engine::LogLevel::Error));
}

}  // namespace
