/*
 * Plays animation groups on a manually stepped host and checks when their batches start, how a
 * pass ends and what keeps running afterwards. The fixture builds an inactive group whose batches
 * each hold a scale animation and a particle emitter; a test activates it, usually calls Play, and
 * then steps frames. Batch starts are read from the emitters' play counts, because the animations
 * run longer than the timelines being timed. The vectors of animations and emitters share the
 * batch index, so a test builds one group and then reads entry i for batch i.
 */
#include "game/ui/animation/animation_group.h"

#include "engine/ui/particle_emitter.h"
#include "game/ui/animation/color_animation.h"
#include "game/ui/animation/scale_animation.h"
#include "tests/game/ui/animation/animation_scene.h"
#include "tests/support/capture_log.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace {

using Fenra::UI::Animation::ColorAnimation;
using Fenra::UI::Animation::ScaleAnimation;
using Fenra::UI::Animation::UIAnimation;
using Fenra::UI::Animation::AnimationGroup::AnimationGroup;
using AnimationTestSupport::AnimationScene;
using Engine::UI::ParticleEmitter;

constexpr double kFrame = TestSupport::TestHost::kFrame;

class AnimationGroupTest : public ::testing::Test {
 protected:
  // A group on an object that is activated only once configured; it does not play on activation
  // unless asked to.
  AnimationGroup* NewGroup(const std::vector<int>& delays, int loopDelay, bool playLoop, bool playWhenEnabled = false) {
    Engine::Node* node = scene.NewNode("Group");
    node->SetActive(false);
    auto* group = node->AddComponent<AnimationGroup>();
    group->playWhenEnabled = playWhenEnabled;
    group->loopDelay = loopDelay;
    group->playLoop = playLoop;
    // The animation and the emitter of a batch get nodes of their own, apart from the group's
    // node. Destroying the group therefore leaves the pointers kept in the fixture usable for the
    // checks that follow.
    for (std::size_t i = 0; i < delays.size(); ++i) {
      AnimationGroup::Group batch;
      // Delays are in milliseconds while the expected times are in seconds: 300 here is checked as
      // 0.3.
      batch.delay = delays[i];
      ScaleAnimation* animation = NewAnimation("Batch" + std::to_string(i));
      batch.animations = {animation};
      animations.push_back(animation);
      ParticleEmitter* emitter = scene.NewNode("Particle" + std::to_string(i))->AddComponent<ParticleEmitter>();
      batch.particle = emitter;
      emitters.push_back(emitter);
      group->groups.push_back(batch);
    }
    return group;
  }

  // A two-second scale, long enough to outlive every pass of these tests.
  ScaleAnimation* NewAnimation(const std::string& name) {
    auto* animation = scene.NewNode(name)->AddComponent<ScaleAnimation>();
    auto step = AnimationScene::Step<ScaleAnimation>(2.0f);
    step.scale = {2, 2, 2};
    animation->steps = {step};
    return animation;
  }

  // Scaled times at which each emitter was started, frame by frame, over the given real seconds.
  std::vector<std::vector<double>> RecordStarts(double seconds, const Engine::Task<void>* pass = nullptr,
                                                double* passEnd = nullptr) {
    std::vector<std::vector<double>> starts(emitters.size());
    std::vector<int> seen(emitters.size(), 0);
    const auto look = [&] {
      for (std::size_t i = 0; i < emitters.size(); ++i) {
        // The count can rise by more than one between two looks, so the loop records one entry for
        // each start, all with the same time.
        while (seen[i] < emitters[i]->PlayCount()) {
          starts[i].push_back(scene.host->Time());
          ++seen[i];
        }
      }
      // The caller passes in a negative passEnd; the first look that finds the pass completed
      // overwrites it, and later looks leave it alone.
      if (pass != nullptr && passEnd != nullptr && *passEnd < 0 && pass->IsCompleted()) *passEnd = scene.host->Time();
    };
    // Looking before the first frame records batches that Play started synchronously at their true
    // time instead of one frame late.
    look();
    // The tiny margin keeps accumulated rounding from adding a frame when the clock lands just
    // short of the limit.
    const double end = scene.host->RealTime() + seconds - 1e-9;
    while (scene.host->RealTime() < end) {
      scene.host.Frame();
      look();
    }
    return starts;
  }

  AnimationScene scene;
  std::vector<ScaleAnimation*> animations;
  std::vector<ParticleEmitter*> emitters;
};

// Within the frame the timer runs out, or the next one (the timer counts whole frames).
void ExpectAt(double actual, double expected) {
  // Early is wrong beyond rounding error, late is accepted up to two frames. For an expected 0.3 s
  // the range ends near 0.333 s.
  EXPECT_GE(actual, expected - 1e-6);
  EXPECT_LE(actual, expected + 2 * kFrame + 1e-6);
}

class AnimationGroupTimelineTest : public AnimationGroupTest, public ::testing::WithParamInterface<bool> {};

TEST_P(AnimationGroupTimelineTest, BatchesStartAfterTheirDelaysAndThePassEndsAfterTheLoopDelay) {
  const bool playLoop = GetParam();
  // Each delay counts from the batch before it, so the starts fall at about 0, 0.3 and 0.5 s and
  // the pass ends at about 1.0 s.
  AnimationGroup* group = NewGroup({0, 300, 200}, 500, playLoop);
  group->GetNode()->SetActive(true);

  Engine::Task<void> pass = group->Play();
  double passEnd = -1;
  // The 1.25 s window takes in the second pass's first batch at about 1.0 s but stops before its
  // second batch at about 1.3 s, which is why only the first emitter may count two starts.
  const auto starts = RecordStarts(1.25, &pass, &passEnd);
  ASSERT_EQ(starts[0].size(), playLoop ? 2u : 1u);
  ASSERT_EQ(starts[1].size(), 1u);
  ASSERT_EQ(starts[2].size(), 1u);
  EXPECT_EQ(starts[0][0], 0.0);
  ExpectAt(starts[1][0], 0.3);
  ExpectAt(starts[2][0], starts[1][0] + 0.2);
  ExpectAt(passEnd, starts[2][0] + 0.5);
  // Subtracting two frames shifts the accepted range to end at passEnd: the next pass must have
  // started by the frame in which this one is seen complete, and at most two frames before it.
  if (playLoop) ExpectAt(starts[0][1], passEnd - 2 * kFrame);
  EXPECT_TRUE(group->isPlaying) << "a finished pass leaves the flag set";
  for (const ScaleAnimation* animation : animations) EXPECT_TRUE(animation->IsPlaying());
}

INSTANTIATE_TEST_SUITE_P(Loop, AnimationGroupTimelineTest, ::testing::Bool(),
                         [](const auto& param) { return param.param ? std::string("Looping") : std::string("Once"); });

// One way of ending a running pass. The callback may destroy the group, so the test must not touch
// the group after calling it.
struct EndCase {
  const char* name;
  std::function<void(AnimationGroup&)> end;
};

// GoogleTest finds this by argument-dependent lookup and prints the case name in failure messages
// instead of the raw bytes of the struct.
void PrintTo(const EndCase& c, std::ostream* os) { *os << c.name; }

class AnimationGroupEndTest : public AnimationGroupTest, public ::testing::WithParamInterface<EndCase> {};

// Cut short while batch 2 has many frames of its delay left.
TEST_P(AnimationGroupEndTest, EndingThePassStopsWhatItStartedAndStartsNothingMore) {
  AnimationGroup* group = NewGroup({0, 300, 200}, 500, true);
  emitters[2]->GetNode()->SetActive(false);  // an inactive emitter is stopped all the same
  group->GetNode()->SetActive(true);
  Engine::Task<void> pass = group->Play();
  scene.host.Advance(0.1);
  ASSERT_TRUE(animations[0]->IsPlaying());

  GetParam().end(*group);
  scene.host.Frames(2);
  EXPECT_TRUE(pass.IsCompleted());
  EXPECT_FALSE(pass.IsFaulted());
  EXPECT_FALSE(animations[0]->IsPlaying()) << "batch 1's animation is stopped";
  // Two seconds is longer than a full pass of about 1.0 s, so a surviving batch or loop would show
  // up in the counts below.
  scene.host.Advance(2.0);
  EXPECT_EQ(emitters[0]->PlayCount(), 1) << "no second pass";
  EXPECT_EQ(emitters[1]->PlayCount(), 0);
  EXPECT_EQ(emitters[2]->PlayCount(), 0);
  EXPECT_FALSE(animations[1]->IsPlaying());
  // Destruction stops twice: once as the object goes inactive, once as it is destroyed.
  for (const ParticleEmitter* emitter : emitters) EXPECT_GE(emitter->StopCount(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Endings, AnimationGroupEndTest,
    ::testing::Values(EndCase{"Stop",
                              [](AnimationGroup& g) {
                                Engine::Task<void> stopped = g.Stop();
                                EXPECT_TRUE(stopped.IsCompleted());
                                EXPECT_FALSE(g.isPlaying);
                              }},
                      EndCase{"Deactivation",
                              [](AnimationGroup& g) {
                                g.GetNode()->SetActive(false);
                                EXPECT_FALSE(g.isPlaying);
                              }},
                      EndCase{"Destruction", [](AnimationGroup& g) { Engine::Destroy(g.GetNode()); }}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(AnimationGroupTest, AnInactiveEmitterIsNotStarted) {
  AnimationGroup* group = NewGroup({0}, 0, false);
  emitters[0]->GetNode()->SetActive(false);
  group->GetNode()->SetActive(true);
  Engine::Task<void> pass = group->Play();
  // With no delay to wait for, the pass completes inside Play, before any frame has run.
  EXPECT_TRUE(pass.IsCompleted());
  EXPECT_TRUE(animations[0]->IsPlaying());
  EXPECT_EQ(emitters[0]->PlayCount(), 0);
}

TEST_F(AnimationGroupTest, TimeScaleZeroHoldsTheTimeline) {
  AnimationGroup* group = NewGroup({0, 300}, 0, false);
  group->GetNode()->SetActive(true);
  scene.host->SetTimeScale(0);
  Engine::Task<void> pass = group->Play();
  // Real time moves on while scaled time stands still. The first batch has no delay and still
  // starts; the second one's 300 ms do not run down.
  scene.host.Advance(2.0);
  EXPECT_EQ(emitters[0]->PlayCount(), 1);
  EXPECT_EQ(emitters[1]->PlayCount(), 0);
  scene.host->SetTimeScale(1);
  // The whole 0.3 s is still to be waited for, and the limit leaves about three frames to spare.
  ASSERT_TRUE(scene.RunUntilDone(pass, 0.35));
  EXPECT_EQ(emitters[1]->PlayCount(), 1);
}

// Every delay 0: each pass waits no frame, so the next one starts a frame later, never within
// the same frame. Also plays on activation.
TEST_F(AnimationGroupTest, AZeroDelayLoopStartsOnePassPerFrame) {
  AnimationGroup* group = NewGroup({0}, 0, true, true);
  group->GetNode()->SetActive(true);
  EXPECT_TRUE(group->isPlaying);
  EXPECT_EQ(emitters[0]->PlayCount(), 1);
  for (int frame = 1; frame <= 5; ++frame) {
    scene.host.Frame();
    EXPECT_EQ(emitters[0]->PlayCount(), 1 + frame);
  }
  Engine::Task<void> stopped = group->Stop();
  scene.host.Frames(3);
  // One start on activation and five from the loop make 6; the three frames after Stop must add
  // none.
  EXPECT_EQ(emitters[0]->PlayCount(), 6);
}

TEST_F(AnimationGroupTest, AGroupWithoutBatchesPlaysOnePassOnly) {
  AnimationGroup* group = NewGroup({}, 0, true);
  group->GetNode()->SetActive(true);
  Engine::Task<void> pass = group->Play();
  EXPECT_TRUE(pass.IsCompleted());
  EXPECT_TRUE(group->isPlaying);
  scene.host.Frames(3);
  // Looping is on, yet no task may be left behind: a pass without batches must not keep repeating
  // in the background.
  EXPECT_EQ(group->Tasks().Count(), 0u);
}

TEST_F(AnimationGroupTest, AFailingBatchIsLoggedAndThePassGoesOn) {
  TestSupport::CaptureLog log;
  AnimationGroup* group = NewGroup({0, 100}, 0, false);
  // The node has no Image, so the colour animation has nothing to tint and its play fails. The
  // second batch must still start, and the failure must appear as exactly one logged error, not as
  // a faulted pass.
  auto* broken = scene.NewNode("NoImage")->AddComponent<ColorAnimation>();
  broken->steps = {AnimationScene::Step<ColorAnimation>(0.5f), AnimationScene::Step<ColorAnimation>(0.5f)};
  group->groups[0].animations.push_back(broken);  // the longest of its batch: PlayAll waits for it
  group->GetNode()->SetActive(true);

  Engine::Task<void> pass = group->Play();
  ASSERT_TRUE(scene.RunUntilDone(pass, 0.5));
  EXPECT_FALSE(pass.IsFaulted());
  EXPECT_EQ(emitters[1]->PlayCount(), 1);
  EXPECT_EQ(log.CountErrors(), 1);
  EXPECT_TRUE(log.Contains("ColorAnimation", Engine::LogLevel::Error));
}

}  // namespace
