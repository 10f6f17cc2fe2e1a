/*
 * Tests the helpers that play a list of UI animations together or in turn, pick its longest active
 * entry and stop them all. The fixture puts scale animations on nodes, and the tests advance the
 * host's clock by hand, then look at IsPlaying, the returned task and the node's scale. Played
 * together, the longest animation decides when the task ends and whose failure reaches the caller.
 * Lists hold weak references, so an entry can be empty: PlayAll then refuses the whole list, while
 * the other two helpers pass over it.
 */
#include "game/ui/animation/animation_extensions.h"

#include "game/ui/animation/color_animation.h"
#include "game/ui/animation/scale_animation.h"
#include "tests/game/ui/animation/animation_scene.h"
#include "tests/support/capture_log.h"

#include <gtest/gtest.h>

#include <exception>
#include <ostream>
#include <string>
#include <vector>

namespace {

using Fenra::Extensions::UI::Animation::ExtensionMethods;
using Fenra::UI::Animation::ColorAnimation;
using Fenra::UI::Animation::ScaleAnimation;
using Fenra::UI::Animation::UIAnimation;
using Fenra::UI::Animation::UIAnimationList;
using AnimationTestSupport::AnimationScene;

class AnimationExtensionsTest : public ::testing::Test {
 protected:
  // A one-step scale to 2 of the given length (no snap on start, so it really tweens).
  ScaleAnimation* NewAnimation(const std::string& name, float seconds) {
    auto* animation = scene.NewNode(name)->AddComponent<ScaleAnimation>();
    animation->setFirstStepOnStart = false;
    auto step = AnimationScene::Step<ScaleAnimation>(seconds);
    step.scale = {2, 2, 2};
    animation->steps = {step};
    return animation;
  }

  // One axis is enough, since the step in NewAnimation sets all three to 2.
  static float ScaleX(const UIAnimation* animation) {
    return Engine::UI::RectTransform::Of(animation->GetNode())->LocalScale().x;
  }

  AnimationScene scene;
};

TEST_F(AnimationExtensionsTest, TogetherStartsAllAtOnceAndWaitsForTheLongest) {
  ScaleAnimation* shortest = NewAnimation("Short", 0.5f);
  ScaleAnimation* longest = NewAnimation("Long", 1.2f);
  ScaleAnimation* middle = NewAnimation("Middle", 0.8f);
  const UIAnimationList list = {shortest, longest, middle};

  Engine::Task<void> all = ExtensionMethods::PlayAll(list, false);
  EXPECT_TRUE(shortest->IsPlaying());
  EXPECT_TRUE(longest->IsPlaying());
  EXPECT_TRUE(middle->IsPlaying());
  // After 1.0 s the 0.5 s and 0.8 s animations are over. Another 0.15 s makes 1.15 s, just short
  // of the longest at 1.2 s, so the task must still be pending; the final 0.15 s allows for its
  // end.
  scene.host.Advance(1.0);
  EXPECT_FALSE(shortest->IsPlaying());
  EXPECT_FALSE(middle->IsPlaying());
  scene.host.Advance(0.15);
  EXPECT_FALSE(all.IsCompleted());
  ASSERT_TRUE(scene.RunUntilDone(all, 0.15));
  EXPECT_FLOAT_EQ(ScaleX(longest), 2);
}

TEST_F(AnimationExtensionsTest, InTurnStartsEachAfterThePreviousCompleted) {
  ScaleAnimation* first = NewAnimation("First", 0.3f);
  ScaleAnimation* second = NewAnimation("Second", 0.2f);
  std::vector<std::string> order;
  // Records a different word if the second animation has already started, so an overlap shows up
  // in the comparison of order at the end.
  first->onComplete = [&order, second] {
    order.push_back(second->IsPlaying() ? "second already playing" : "first");
  };
  second->onComplete = [&order] { order.push_back("second"); };

  Engine::Task<void> all = ExtensionMethods::PlayAll({first, second}, true);
  EXPECT_TRUE(first->IsPlaying());
  EXPECT_FALSE(second->IsPlaying());
  // At 0.4 s the first (0.3 s) is over and the second is about halfway through its 0.2 s, which is
  // why it plays while the task is still open.
  scene.host.Advance(0.4);
  EXPECT_TRUE(second->IsPlaying());
  EXPECT_FALSE(all.IsCompleted());
  ASSERT_TRUE(scene.RunUntilDone(all, 0.3));
  EXPECT_EQ(order, (std::vector<std::string>{"first", "second"}));
}

// Inactive animations are started (they snap) but never waited for.
TEST_F(AnimationExtensionsTest, EveryAnimationInactiveCompletesAtOnceInBothModes) {
  for (const bool inTurn : {false, true}) {
    SCOPED_TRACE(inTurn ? "in turn" : "together");
    ScaleAnimation* a = NewAnimation("A", 0.5f);
    ScaleAnimation* b = NewAnimation("B", 0.7f);
    a->GetNode()->SetActive(false);
    b->GetNode()->SetActive(false);
    // With 0.5 s and 0.7 s to run, waiting for either would leave the task pending here. The scale
    // of 2 also shows that inactive animations snap although setFirstStepOnStart is off.
    Engine::Task<void> all = ExtensionMethods::PlayAll({a, b}, inTurn);
    EXPECT_TRUE(all.IsCompleted());
    EXPECT_FLOAT_EQ(ScaleX(a), 2);
    EXPECT_FLOAT_EQ(ScaleX(b), 2);
    Engine::Task<void> none = ExtensionMethods::PlayAll({}, inTurn);
    EXPECT_TRUE(none.IsCompleted());
  }
}

TEST_F(AnimationExtensionsTest, AMissingEntryIsLoggedOnceAndNothingPlays) {
  struct MissingCase {
    const char* name;
    bool inTurn;
    bool destroyed;  // else never set
  };
  const MissingCase cases[] = {
      {"together, destroyed", false, true},
      {"in turn, destroyed", true, true},
      {"together, never set", false, false},
      {"in turn, never set", true, false},
  };
  for (const MissingCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A new log for each case, so that the exact comparison below counts the errors of this case
    // alone.
    TestSupport::CaptureLog log;
    ScaleAnimation* kept = NewAnimation("Kept", 0.5f);
    UIAnimationList list = {kept, Engine::WeakRef<UIAnimation>()};
    if (c.destroyed) {
      ScaleAnimation* gone = NewAnimation("Gone", 0.5f);
      list.back() = gone;
      Engine::Destroy(gone->GetNode());
      // A frame passes after Destroy, and the assertion then confirms that the weak reference
      // reads as empty before the list is played.
      scene.host.Frame();
      ASSERT_FALSE(list.back());
    }
    Engine::Task<void> all = ExtensionMethods::PlayAll(list, c.inTurn);
    EXPECT_TRUE(all.IsCompleted());
    EXPECT_FALSE(all.IsFaulted());
    // The valid entry comes first in the list, so it would be playing if entries were started
    // before the whole list had been checked.
    EXPECT_FALSE(kept->IsPlaying());
    // Compared letter for letter, so the logged message and this string have to change together. A
    // second error would fail the comparison as well.
    EXPECT_EQ(log.Errors(), std::vector<std::string>{"Animation List Containts Null"});
  }
}

struct LongestCase {
  const char* name;
  enum class State { Active, InactiveObject, Disabled, Missing };
  std::vector<std::pair<float, State>> entries;
  // Counts every entry, Missing ones included.
  int expected;  // index, or -1 for none
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case's name in place
// of its raw bytes.
void PrintTo(const LongestCase& c, std::ostream* os) { *os << c.name; }

class GetLongestAnimationTest : public AnimationExtensionsTest, public ::testing::WithParamInterface<LongestCase> {};

TEST_P(GetLongestAnimationTest, PicksTheLongestActiveEarliestFirst) {
  const LongestCase& c = GetParam();
  UIAnimationList list;
  std::vector<UIAnimation*> animations;
  for (const auto& [length, state] : c.entries) {
    if (state == LongestCase::State::Missing) {
      list.emplace_back();
      // The null keeps animations in step with list, so that expected indexes both alike.
      animations.push_back(nullptr);
      continue;
    }
    ScaleAnimation* animation = NewAnimation("Entry", length);
    if (state == LongestCase::State::InactiveObject) animation->GetNode()->SetActive(false);
    if (state == LongestCase::State::Disabled) animation->SetEnabled(false);
    list.emplace_back(animation);
    animations.push_back(animation);
  }
  UIAnimation* expected = c.expected < 0 ? nullptr : animations[static_cast<std::size_t>(c.expected)];
  EXPECT_EQ(ExtensionMethods::GetLongestAnimation(list), expected);
}

using S = LongestCase::State;
// In the tie, both last 1.0 s and index 0 wins, so a later entry must be strictly longer to take
// over. In the two skipped cases with 2.0 s, the first entry would win on length alone, yet the
// 1.0 s one at index 1 is expected.
INSTANTIATE_TEST_SUITE_P(
    Cases, GetLongestAnimationTest,
    ::testing::Values(LongestCase{"Largest", {{0.5f, S::Active}, {1.2f, S::Active}, {0.8f, S::Active}}, 1},
                      LongestCase{"TieGoesToTheEarlier", {{1.0f, S::Active}, {1.0f, S::Active}}, 0},
                      LongestCase{"InactiveObjectSkipped", {{2.0f, S::InactiveObject}, {1.0f, S::Active}}, 1},
                      LongestCase{"DisabledSkipped", {{2.0f, S::Disabled}, {1.0f, S::Active}}, 1},
                      LongestCase{"MissingSkipped", {{0.0f, S::Missing}, {0.3f, S::Active}}, 1},
                      LongestCase{"NoneActive", {{1.0f, S::InactiveObject}, {2.0f, S::Disabled}}, -1},
                      LongestCase{"Empty", {}, -1}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(AnimationExtensionsTest, StopAllStopsEveryAnimationAtOnce) {
  ScaleAnimation* a = NewAnimation("A", 1.0f);
  ScaleAnimation* b = NewAnimation("B", 1.0f);
  b->setFirstStepOnStop = true;
  Engine::Task<void> all = ExtensionMethods::PlayAll({a, b}, false);
  scene.host.Advance(0.3);
  // The empty reference stands between the two, so b is stopped only if the helper carries on past
  // it. At 0.3 s of 1.0 s, b is still mid-tween, and its scale of 2 comes from the snap on stop.
  Engine::Task<void> stopped = ExtensionMethods::StopAll({a, Engine::WeakRef<UIAnimation>(), b});
  EXPECT_TRUE(stopped.IsCompleted());
  EXPECT_FALSE(a->IsPlaying());
  EXPECT_FALSE(b->IsPlaying());
  EXPECT_FLOAT_EQ(ScaleX(b), 2) << "snapped to its first step";
  scene.host.Frame();
  EXPECT_TRUE(all.IsCompleted());
}

// Awaits a list and hands back its failure's message ("" when it did not fail).
Engine::Task<std::string> AwaitPlayAll(UIAnimationList list) {
  try {
    Engine::Task<void> all = ExtensionMethods::PlayAll(list, false);
    co_await all;
  } catch (const std::exception& failure) {
    co_return std::string(failure.what());
  }
  co_return std::string();
}

TEST_F(AnimationExtensionsTest, AFailingAnimationReachesTheAwaiterOnlyWhenWaitedFor) {
  for (const bool brokenIsLongest : {true, false}) {
    SCOPED_TRACE(brokenIsLongest ? "the broken one is waited for" : "the broken one is not waited for");
    TestSupport::CaptureLog log;
    auto* broken = scene.NewNode("NoImage")->AddComponent<ColorAnimation>();  // no image on its object
    // The steps add up to 2.1 s in one pass and 0.2 s in the other, against 0.5 s for Fine, which
    // settles which of the two is waited for.
    broken->steps = {AnimationScene::Step<ColorAnimation>(brokenIsLongest ? 2.0f : 0.1f),
                     AnimationScene::Step<ColorAnimation>(0.1f)};
    ScaleAnimation* fine = NewAnimation("Fine", 0.5f);

    Engine::Task<std::string> caught = AwaitPlayAll({broken, fine});
    // The limit of 1.0 s is well under 2.1 s, so a failure has to arrive when it happens and not
    // at the end of the broken animation's length.
    ASSERT_TRUE(scene.host->RunUntil([&caught] { return caught.IsCompleted(); }, 1.0));
    const std::string message = caught.Get();
    if (brokenIsLongest) {
      EXPECT_NE(message.find("ColorAnimation"), std::string::npos) << message;
      EXPECT_EQ(log.CountErrors(), 0) << "the awaiter has it; nothing else logs it";
    } else {
      // The awaited animation succeeded, so the message is empty and the other one's failure goes
      // to the log, once.
      EXPECT_EQ(message, "");
      EXPECT_EQ(log.CountErrors(), 1);
      EXPECT_TRUE(log.Contains("ColorAnimation", Engine::LogLevel::Error));
    }
    // Fine needs 0.5 s, so 0.6 s more is enough even if the failure ended the wait at once.
    scene.host.Advance(0.6);
    EXPECT_FLOAT_EQ(ScaleX(fine), 2) << "the others play on";
  }
}

}  // namespace
