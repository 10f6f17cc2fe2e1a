/*
 * Runs step-based UI animations on a hand-driven clock and checks what they leave behind when they
 * finish, loop, stop, pause, lose their object or fail. The tests build nodes through the
 * fixture's AnimationScene, fill an animation's steps, start it, advance the host by chosen times
 * and compare the target's value with the run's own state. A kept Play task shows whether the
 * waiting side has ended, the live tween count shows whether anything still runs, and the
 * completion counter shows whether the run was reported as done. Times are picked to land inside a
 * known step, so changing a step's duration means recomputing the advances that follow it.
 */
#include "game/ui/animation/ui_animation.h"

#include "engine/tween/tween.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_mask_2d.h"
#include "engine/ui/skeletal_graphic.h"
#include "game/ui/animation/anchored_position_animation.h"
#include "game/ui/animation/canvas_group_fade_animation.h"
#include "game/ui/animation/color_animation.h"
#include "game/ui/animation/rect_mask_animation.h"
#include "game/ui/animation/rect_path_animation.h"
#include "game/ui/animation/scale_animation.h"
#include "game/ui/animation/skeletal_animation.h"
#include "tests/game/ui/animation/animation_scene.h"
#include "tests/support/capture_log.h"

#include <gtest/gtest.h>

#include <exception>
#include <functional>
#include <ostream>
#include <string>

namespace {

using namespace Fenra::UI::Animation;
using AnimationTestSupport::AnimationScene;
using AnimationTestSupport::CountCompletions;
using Engine::Vector2;
using Engine::Vector3;
using Engine::UI::RectTransform;

class UIAnimationTest : public ::testing::Test {
 protected:
  // A scale animation: to 1 over 0.2 s, then to 3 over 0.8 s.
  ScaleAnimation* NewScale(Engine::Node* node) {
    auto* animation = node->AddComponent<ScaleAnimation>();
    // The list order below decides the sequence, not the order of construction: 0.2 s at 1, then
    // 0.8 s growing to 3, so 1.0 s in all. Tests that advance 0.5 s are therefore 0.3 s into the
    // growth, with x strictly between 1 and 3.
    auto grow = AnimationScene::Step<ScaleAnimation>(0.8f);
    grow.scale = {3, 3, 3};
    auto start = AnimationScene::Step<ScaleAnimation>(0.2f);
    start.scale = {1, 1, 1};
    animation->steps = {start, grow};
    return animation;
  }

  float ScaleX(Engine::Node* node) { return RectTransform::Of(node)->LocalScale().x; }

  // GoogleTest constructs a new fixture for each test, so nodes, tweens and clock start afresh
  // every time.
  AnimationScene scene;
};

TEST_F(UIAnimationTest, ClipLengthSumsTimesAndDelaysAndOnePassLastsIt) {
  Engine::Node* node = scene.NewNode("Scaled");
  auto* animation = node->AddComponent<ScaleAnimation>();
  auto first = AnimationScene::Step<ScaleAnimation>(0.3f, 0.2f);
  first.scale = {2, 2, 1};
  auto second = AnimationScene::Step<ScaleAnimation>(0.5f, 0);
  second.scale = {4, 4, 1};
  animation->steps = {first, second};
  // The arguments of Step are time, then delay: 0.3 + 0.2 + 0.5 + 0 = 1.0.
  EXPECT_FLOAT_EQ(animation->ClipLength(), 1.0f);

  Engine::Task<void> play = animation->Play();
  // The first step takes 0.5 s with its delay, so 0.45 s is still inside it. Its goal equals the
  // snapped value, which is why x reads exactly 2.
  scene.host.Advance(0.45);
  EXPECT_FLOAT_EQ(ScaleX(node), 2) << "the first step's snap holds through its start delay";
  // This makes 0.9 s of 1.0 s, so the run must still be going. The 0.15 s allowance below reaches
  // 1.05 s, which bounds the length from above.
  scene.host.Advance(0.45);
  EXPECT_FALSE(play.IsCompleted());
  EXPECT_TRUE(animation->IsPlaying());
  ASSERT_TRUE(scene.RunUntilDone(play, 0.15));
  EXPECT_FLOAT_EQ(ScaleX(node), 4);
  EXPECT_FALSE(animation->IsPlaying());
}

// Whatever setFirstStepOnStart says, an inactive object takes the first step at once.
TEST_F(UIAnimationTest, PlayOnAnInactiveObjectSnapsWithoutATween) {
  for (const bool snapOnStart : {true, false}) {
    SCOPED_TRACE(snapOnStart ? "setFirstStepOnStart" : "no setFirstStepOnStart");
    Engine::Node* node = scene.NewNode("Hidden");
    auto* animation = node->AddComponent<AnchoredPositionAnimation>();
    animation->setFirstStepOnStart = snapOnStart;
    // The two markers differ only in position, so {40, 50} instead of {400, 500} shows that the
    // first step was applied and the second was not.
    for (Vector2 goal : {Vector2{40, 50}, Vector2{400, 500}}) {
      auto step = AnimationScene::Step<AnchoredPositionAnimation>(0.5f);
      step.reference = scene.Marker(goal, {220, 80}, {0, 1});
      animation->steps.push_back(step);
    }
    // The object goes inactive before Play is called, and no frame passes before the checks, so
    // the snap has to happen inside the Play call itself.
    node->SetActive(false);

    Engine::Task<void> play = animation->Play();
    EXPECT_TRUE(play.IsCompleted());
    EXPECT_FALSE(play.IsFaulted());
    const RectTransform* rect = RectTransform::Of(node);
    EXPECT_EQ(rect->AnchoredPosition(), (Vector2{40, 50}));
    EXPECT_EQ(rect->SizeDelta(), (Vector2{220, 80}));
    EXPECT_EQ(rect->Pivot(), (Vector2{0, 1}));
    EXPECT_FALSE(animation->sequence.IsActive());
    // Both rounds share one scene, so a tween left by the first round would also show up here in
    // the second.
    EXPECT_EQ(scene.host->Tweens().ActiveCount(), 0);
  }
}

// The position, mask and pivot kinds end after the snap when it is all a single step asks for.
TEST_F(UIAnimationTest, OneStepAnchoredAnimationSnapsWithoutTweenOrCompletion) {
  Engine::Node* node = scene.NewNode("Anchored");
  auto* animation = node->AddComponent<AnchoredPositionAnimation>();
  // The step carries 0.5 s and a 0.1 s delay, yet neither is waited for when there is no second
  // step to move to.
  auto step = AnimationScene::Step<AnchoredPositionAnimation>(0.5f, 0.1f);
  step.reference = scene.Marker({-80, 90});
  animation->steps = {step};
  int completions = 0;
  CountCompletions(*animation, completions);

  Engine::Task<void> play = animation->Play();
  EXPECT_TRUE(play.IsCompleted());
  EXPECT_EQ(RectTransform::Of(node)->AnchoredPosition(), (Vector2{-80, 90}));
  EXPECT_EQ(scene.host->Tweens().ActiveCount(), 0);
  // One second is longer than the step's 0.6 s, so a completion that was merely late would be
  // counted by now.
  scene.host.Advance(1.0);
  EXPECT_EQ(completions, 0);

  // The mask sits on its own node and reaches the animation through rectMask. The animation shares
  // its node with the anchored one above.
  auto* mask = scene.NewNode("Mask")->AddComponent<Engine::UI::RectMask2D>();
  auto* maskAnimation = node->AddComponent<RectMaskAnimation>();
  maskAnimation->rectMask = mask;
  auto maskStep = AnimationScene::Step<RectMaskAnimation>(0.5f);
  maskStep.padding = {9, 9, 9, 9};
  maskAnimation->steps = {maskStep};
  Engine::Task<void> maskPlay = maskAnimation->Play();
  EXPECT_TRUE(maskPlay.IsCompleted());
  scene.host.Advance(1.0);
  // The mask run ends at once as well, but here the step's padding of 9 is not applied: the mask
  // still has its value-initialised padding.
  EXPECT_EQ(mask->Padding(), (Engine::Vector4{}));
}

// One row of settings and the outcome expected from Stop. The flag killed refers to the sequence
// no longer being active, which is separate from IsPlaying: a paused run is not playing, yet its
// sequence lives on.
struct StopCase {
  const char* name;
  bool playLoop;
  bool pauseFirst;
  bool setFirstStepOnStop;
  // Expected after Stop:
  bool killed;
  // True when x must be back at the first step's 1; otherwise it must have stayed strictly between
  // 1 and 3.
  bool snapped;
  int completions;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the row's name in its
// messages instead of the raw bytes of the struct.
void PrintTo(const StopCase& c, std::ostream* os) { *os << c.name; }

class UIAnimationStopTest : public UIAnimationTest, public ::testing::WithParamInterface<StopCase> {};

TEST_P(UIAnimationStopTest, StopKillsOrSnapsAsConfigured) {
  const StopCase& c = GetParam();
  Engine::Node* node = scene.NewNode("Scaled");
  ScaleAnimation* animation = NewScale(node);
  animation->playLoop = c.playLoop;
  animation->setFirstStepOnStop = c.setFirstStepOnStop;
  int completions = 0;
  CountCompletions(*animation, completions);

  Engine::Task<void> play = animation->Play();
  EXPECT_EQ(play.IsCompleted(), c.playLoop) << "a looping run does not wait";
  // Lands 0.3 s into the 0.8 s growth, also for the looping row, whose first pass lasts 1.0 s. At
  // this point a snap to 1 can be told apart from a halt.
  scene.host.Advance(0.5);
  ASSERT_TRUE(animation->IsPlaying());
  // This handle is kept so that the comparison after the second Play can tell the same sequence
  // from a newly built one.
  const Engine::Tweening::Sequence running = animation->sequence;
  Engine::Task<void> again = animation->Play();
  EXPECT_TRUE(again.IsCompleted());
  EXPECT_TRUE(animation->sequence == running) << "Play while playing starts nothing";

  if (c.pauseFirst) {
    Engine::Task<void> paused = animation->Pause();
    EXPECT_FALSE(animation->IsPlaying());
  }
  Engine::Task<void> stopped = animation->Stop();
  EXPECT_TRUE(stopped.IsCompleted());
  // One frame passes before sampling, so that a write made in the frame after Stop is part of the
  // reference value and not mistaken for a later change.
  scene.host.Frame();
  const float atStop = ScaleX(node);
  if (c.snapped) {
    EXPECT_FLOAT_EQ(atStop, 1);
  } else {
    EXPECT_GT(atStop, 1);
    EXPECT_LT(atStop, 3);
  }
  // Only 0.5 s of the single pass was left, so a tween that survived unpaused would have moved x
  // within this second.
  scene.host.Advance(1.0);
  EXPECT_FLOAT_EQ(ScaleX(node), atStop) << "nothing is written after Stop";
  EXPECT_FALSE(animation->IsPlaying());
  EXPECT_EQ(animation->sequence.IsActive(), !c.killed);
  EXPECT_EQ(completions, c.completions);
  // A killed run that was waited for ends normally; a paused one still waits.
  EXPECT_EQ(play.IsCompleted(), c.killed || c.playLoop);
  EXPECT_FALSE(play.IsFaulted());

  // Stop left the paused sequence intact, so Resume can still carry it to the end. The waiting
  // task then completes and x reaches 3, even though Stop had snapped it to 1.
  if (c.pauseFirst) {
    Engine::Task<void> resumed = animation->Resume();
    ASSERT_TRUE(scene.RunUntilDone(play, 1.0));
    EXPECT_FLOAT_EQ(ScaleX(node), 3);
  }
}

// A completion is expected only where Stop ends a running single pass; the paused and looping rows
// expect none. The lambda turns each row's name into a test name, so names must be unique and
// limited to letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, UIAnimationStopTest,
    ::testing::Values(StopCase{"RunningOnce", false, false, false, true, false, 1},
                      StopCase{"RunningOnceSnapsBack", false, false, true, true, true, 1},
                      StopCase{"PausedSnapsButIsNotKilled", false, true, true, false, true, 0},
                      StopCase{"Looping", true, false, false, true, false, 0}),
    [](const auto& param) { return std::string(param.param.name); });

// One row of flags, with the effect expected when the object becomes active: snaps is checked
// right after activation, plays both then and after the run's full length.
struct EnableCase {
  const char* name;
  bool playingDisable;
  bool setFirstStepOnStop;
  bool autoPlayWhenEnabled;
  bool snaps;
  bool plays;
};

void PrintTo(const EnableCase& c, std::ostream* os) { *os << c.name; }

class UIAnimationEnableTest : public UIAnimationTest, public ::testing::WithParamInterface<EnableCase> {};

TEST_P(UIAnimationEnableTest, BecomingActiveSnapsAndPlaysAsConfigured) {
  const EnableCase& c = GetParam();
  Engine::Node* node = scene.NewNode("Scaled");
  ScaleAnimation* animation = NewScale(node);
  // Deactivation comes before the flags are set, so they can only take effect in the activation
  // under test.
  node->SetActive(false);
  animation->playingDisable = c.playingDisable;
  animation->setFirstStepOnStop = c.setFirstStepOnStop;
  animation->autoPlayWhenEnabled = c.autoPlayWhenEnabled;
  // With the start snap switched off, a jump to 1 on activation can come only from
  // setFirstStepOnStop, and the autoplay row must still read 2 at that moment.
  animation->setFirstStepOnStart = false;
  // The value 2 is the goal of neither step, so an untouched scale differs from both a snap (1)
  // and a finished run (3).
  RectTransform::Of(node)->SetLocalScale({2, 2, 2});

  node->SetActive(true);
  EXPECT_EQ(ScaleX(node), c.snaps ? 1.0f : 2.0f);
  EXPECT_EQ(animation->IsPlaying(), c.plays);
  // The run takes 1.0 s, so after 1.2 s an autoplayed animation has reached 3, while the other
  // rows must still show their value from activation.
  scene.host.Advance(1.2);
  EXPECT_FLOAT_EQ(ScaleX(node), c.plays ? 3.0f : (c.snaps ? 1.0f : 2.0f));
}

// The first row switches on all three flags and expects neither effect, which shows that
// playingDisable overrides the other two.
INSTANTIATE_TEST_SUITE_P(Cases, UIAnimationEnableTest,
                         ::testing::Values(EnableCase{"PlayingDisableDoesNothing", true, true, true, false, false},
                                           EnableCase{"SnapsWhenSetFirstStepOnStop", false, true, false, true, false},
                                           EnableCase{"AutoPlays", false, false, true, false, true},
                                           EnableCase{"NothingSet", false, false, false, false, false}),
                         [](const auto& param) { return std::string(param.param.name); });

// Deactivation acts like Stop on a running single pass: IsPlaying drops at once, the waiting task
// ends by the next frame and one completion is counted. Destroying the object, tested next, ends
// the task without a completion.
TEST_F(UIAnimationTest, DeactivationStopsARun) {
  Engine::Node* node = scene.NewNode("Scaled");
  ScaleAnimation* animation = NewScale(node);
  int completions = 0;
  CountCompletions(*animation, completions);
  Engine::Task<void> play = animation->Play();
  scene.host.Advance(0.5);
  node->SetActive(false);
  EXPECT_FALSE(animation->IsPlaying());
  scene.host.Frame();
  EXPECT_TRUE(play.IsCompleted());
  EXPECT_EQ(completions, 1);
}

TEST_F(UIAnimationTest, DestroyingTheObjectEndsAWaitedRunWithoutCompletion) {
  Engine::Node* node = scene.NewNode("Scaled");
  ScaleAnimation* animation = NewScale(node);
  int completions = 0;
  CountCompletions(*animation, completions);
  Engine::Task<void> play = animation->Play();
  scene.host.Advance(0.5);
  Engine::Destroy(node);
  scene.host.Frames(3);
  EXPECT_TRUE(play.IsCompleted());
  EXPECT_FALSE(play.IsFaulted());
  EXPECT_EQ(completions, 0);
  EXPECT_EQ(scene.host->Tweens().ActiveCount(), 0);
}

// Scaled tweens stand still at time scale 0; the skeletal waits run on real time.
TEST_F(UIAnimationTest, TimeScaleZeroFreezesTweensButNotSkeletalWaits) {
  Engine::Node* scaled = scene.NewNode("Scaled");
  ScaleAnimation* scale = NewScale(scaled);
  Engine::Node* skeleton = scene.NewNode("Skeleton");
  auto* graphic = skeleton->AddComponent<Engine::UI::SkeletalGraphic>();
  auto* skeletal = skeleton->AddComponent<SkeletalAnimation>();
  // Counted from Play, the clip starts after 0.25 s and is held for 1.5 s, so the run ends at 1.75
  // s. The advances below stop at 0.2, 0.3, 1.65 and 1.8 s, on either side of both borders.
  auto cheer = AnimationScene::Step<SkeletalAnimation>(1.5f, 0.25f);
  cheer.clipName = "cheer";
  skeletal->steps = {cheer};
  // The scale is zero before either Play, so the scaled tween makes no progress until it is
  // restored further down.
  scene.host->SetTimeScale(0);

  Engine::Task<void> scalePlay = scale->Play();
  Engine::Task<void> skeletalPlay = skeletal->Play();
  scene.host.Advance(0.2);
  EXPECT_EQ(graphic->Current(SkeletalAnimation::kTrack).clipName, "");
  scene.host.Advance(0.1);
  EXPECT_EQ(graphic->Current(SkeletalAnimation::kTrack).clipName, "cheer");
  EXPECT_FALSE(graphic->Freeze());
  EXPECT_GE(graphic->UpdateCount(), 1);
  scene.host.Advance(1.35);
  EXPECT_FALSE(skeletalPlay.IsCompleted()) << "holds the clip for 1500 ms";
  scene.host.Advance(0.15);
  EXPECT_TRUE(skeletalPlay.IsCompleted());

  EXPECT_FLOAT_EQ(ScaleX(scaled), 1) << "snapped, then frozen";
  EXPECT_FALSE(scalePlay.IsCompleted());
  // None of the 1.8 s spent so far counted for the tween. Its whole 1.0 s is still ahead, which
  // the 1.2 s allowance covers.
  scene.host->SetTimeScale(1);
  ASSERT_TRUE(scene.RunUntilDone(scalePlay, 1.2));
  EXPECT_FLOAT_EQ(ScaleX(scaled), 3);
}

// One way to end a looping run, applied to the animation under test; the checks after it are the
// same for every row.
struct RectMaskEndCase {
  const char* name;
  std::function<void(RectMaskAnimation&)> end;
};

void PrintTo(const RectMaskEndCase& c, std::ostream* os) { *os << c.name; }

class RectMaskLoopTest : public UIAnimationTest, public ::testing::WithParamInterface<RectMaskEndCase> {};

TEST_P(RectMaskLoopTest, LoopingPassesEnd) {
  Engine::Node* node = scene.NewNode("MaskAnimation");
  // The mask has a node of its own, so its padding can still be read after the Destruction row has
  // destroyed the animation's node.
  auto* mask = scene.NewNode("Mask")->AddComponent<Engine::UI::RectMask2D>();
  auto* animation = node->AddComponent<RectMaskAnimation>();
  animation->rectMask = mask;
  animation->playLoop = true;
  mask->SetPadding({5, 6, 0, 0});
  auto open = AnimationScene::Step<RectMaskAnimation>(0.3f);
  open.padding = {5, 6, 100, 100};
  auto close = AnimationScene::Step<RectMaskAnimation>(0.3f);
  close.padding = {5, 6, 0, 0};
  animation->steps = {open, close};

  animation->PlayAsync();
  // One pass is 0.3 s opening and 0.3 s closing. At 0.45 s the closing is half through its time,
  // so z lies between 100 and 0.
  scene.host.Advance(0.45);
  EXPECT_GT(scene.host->Tweens().ActiveCount(), 0);
  EXPECT_EQ(mask->Padding().x, 5) << "a tween of the right inset leaves the left one";
  EXPECT_EQ(mask->Padding().y, 6);
  EXPECT_GT(mask->Padding().z, 0);
  // At 0.75 s a single pass would have finished at 0.6 s with z back at 0; a value above 0
  // therefore proves that the loop went round.
  scene.host.Advance(0.3);
  EXPECT_GT(mask->Padding().z, 0) << "the second pass has begun";

  GetParam().end(*animation);
  scene.host.Frames(2);
  const Engine::Vector4 atEnd = mask->Padding();
  // This covers more than one whole 0.6 s pass, so a loop that was still alive would change the
  // padding or keep a tween active.
  scene.host.Advance(1.0);
  EXPECT_EQ(mask->Padding(), atEnd);
  EXPECT_EQ(scene.host->Tweens().ActiveCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Endings, RectMaskLoopTest,
    ::testing::Values(RectMaskEndCase{"Stop", [](RectMaskAnimation& a) { Engine::Task<void> s = a.Stop(); }},
                      RectMaskEndCase{"Deactivation", [](RectMaskAnimation& a) { a.GetNode()->SetActive(false); }},
                      RectMaskEndCase{"Destruction", [](RectMaskAnimation& a) { Engine::Destroy(a.GetNode()); }}),
    [](const auto& param) { return std::string(param.param.name); });

// Runs whose target component or marker is missing.
struct FailureCase {
  const char* name;
  // Text that the failure message must contain. It names the animation class, whereas name labels
  // the test row.
  const char* kind;
  // Adds an incomplete animation to the given node and returns it without playing it, so each test
  // chooses how the run is started.
  std::function<UIAnimation*(AnimationScene&, Engine::Node*)> build;
};

void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

UIAnimation* ColorWithoutImage(AnimationScene&, Engine::Node* node) {
  auto* animation = node->AddComponent<ColorAnimation>();
  animation->steps = {AnimationScene::Step<ColorAnimation>(0.2f), AnimationScene::Step<ColorAnimation>(0.2f)};
  return animation;
}

// The first step has a valid marker and only the second lacks one, so the missing reference
// concerns the target being moved to and not the opening snap.
UIAnimation* AnchoredWithoutSecondMarker(AnimationScene& scene, Engine::Node* node) {
  auto* animation = node->AddComponent<AnchoredPositionAnimation>();
  auto first = AnimationScene::Step<AnchoredPositionAnimation>(0.2f);
  first.reference = scene.Marker({1, 1});
  animation->steps = {first, AnimationScene::Step<AnchoredPositionAnimation>(0.2f)};
  return animation;
}

// Two steps are needed because a one-step run of this kind ends early, as the one-step test above
// shows.
UIAnimation* MaskWithoutMask(AnimationScene&, Engine::Node* node) {
  auto* animation = node->AddComponent<RectMaskAnimation>();
  animation->steps = {AnimationScene::Step<RectMaskAnimation>(0.2f), AnimationScene::Step<RectMaskAnimation>(0.2f)};
  return animation;
}

UIAnimation* SkeletalWithoutGraphic(AnimationScene&, Engine::Node* node) {
  auto* animation = node->AddComponent<SkeletalAnimation>();
  animation->steps = {AnimationScene::Step<SkeletalAnimation>(0.2f)};
  return animation;
}

// This class lives in Fenra::Animation, outside the namespace opened by the using directive at the
// top, hence the full qualification.
UIAnimation* FadeWithoutCanvasGroup(AnimationScene&, Engine::Node* node) {
  auto* animation = node->AddComponent<Fenra::Animation::CanvasGroupFadeAnimation>();
  animation->steps = {AnimationScene::Step<Fenra::Animation::CanvasGroupFadeAnimation>(0.2f)};
  return animation;
}

UIAnimation* PathWithoutMarkers(AnimationScene&, Engine::Node* node) {
  auto* animation = node->AddComponent<RectPathAnimation>();
  animation->steps = {AnimationScene::Step<RectPathAnimation>(0.2f)};
  return animation;
}

const FailureCase kFailures[] = {
    {"ColorWithoutImage", "ColorAnimation", ColorWithoutImage},
    {"AnchoredWithoutSecondMarker", "AnchoredPositionAnimation", AnchoredWithoutSecondMarker},
    {"MaskWithoutMask", "RectMaskAnimation", MaskWithoutMask},
    {"SkeletalWithoutGraphic", "SkeletalAnimation", SkeletalWithoutGraphic},
    {"FadeWithoutCanvasGroup", "CanvasGroupFadeAnimation", FadeWithoutCanvasGroup},
    {"PathWithoutMarkers", "RectPathAnimation", PathWithoutMarkers},
};

// Awaits a run and hands back its failure's message ("" when it did not fail).
Engine::Task<std::string> AwaitFailure(UIAnimation* animation) {
  try {
    // Play is called inside the try block too, so a failure thrown by the call itself is handled
    // like one rethrown by co_await.
    Engine::Task<void> play = animation->Play();
    co_await play;
  } catch (const std::exception& failure) {
    co_return std::string(failure.what());
  }
  co_return std::string();
}

class UIAnimationFailureTest : public UIAnimationTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(UIAnimationFailureTest, FailureReachesTheAwaitingCaller) {
  const FailureCase& c = GetParam();
  UIAnimation* animation = c.build(scene, scene.NewNode("Broken"));
  int completions = 0;
  CountCompletions(*animation, completions);
  Engine::Task<std::string> caught = AwaitFailure(animation);
  // An assertion that ends the test is used because Get below relies on a finished task.
  ASSERT_TRUE(scene.host->RunUntil([&caught] { return caught.IsCompleted(); }, 0.5));
  const std::string message = caught.Get();
  // A run that did not fail yields an empty string, which cannot contain the kind, so this check
  // also catches a missing failure.
  EXPECT_NE(message.find(c.kind), std::string::npos) << message;
  scene.host.Advance(0.5);
  EXPECT_EQ(completions, 0);
}

TEST_P(UIAnimationFailureTest, FailureNobodyAwaitsIsLogged) {
  const FailureCase& c = GetParam();
  // The capture exists before the run starts, so an error logged during PlayAsync itself is
  // counted.
  TestSupport::CaptureLog log;
  Engine::Node* node = scene.NewNode("Broken");
  UIAnimation* animation = c.build(scene, node);
  animation->PlayAsync();
  scene.host.Frames(2);
  EXPECT_EQ(log.CountErrors(), 1);
  EXPECT_TRUE(log.Contains(c.kind, Engine::LogLevel::Error));

  // The autoplay on activation fails the same way, logged and not thrown out of the hook.
  animation->autoPlayWhenEnabled = true;
  // The node is already active, so it has to go off and on again to reach the activation hook with
  // the flag set.
  node->SetActive(false);
  node->SetActive(true);
  scene.host.Frames(2);
  // One error comes from PlayAsync and one from the autoplay; the deactivation in between must add
  // none.
  EXPECT_EQ(log.CountErrors(), 2);
}

INSTANTIATE_TEST_SUITE_P(Kinds, UIAnimationFailureTest, ::testing::ValuesIn(kFailures),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
