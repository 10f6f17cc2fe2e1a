/*
 * Drives the tween engine through a test host: a test starts tweens over plain local values, steps
 * the host by frames of a chosen length and then checks the values, the callbacks and the state of
 * the handle. The host has to exist before the tween is made, because the tween joins the engine
 * of the running host; the last test shows the result without one. Getters and setters reach the
 * local values by reference, so these must stay in place while frames run. Expected values follow
 * from the eased progress, which is linear where a test sets it and otherwise the default OutQuad.
 */
#include "engine/host.h"
#include "engine/tween/tween.h"
#include "tests/support/capture_log.h"
#include "tests/support/test_host.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using Engine::Color;
using Engine::Vector2;
using Engine::Vector3;
using Engine::Vector4;
using TestSupport::TestHost;
namespace Tw = Engine::Tweening;

// Frames of a quarter second keep every time in these tests exact in binary.
constexpr double kQuarter = 0.25;

// A float that tweens read and write, with every written value kept.
struct Probe {
  float value = 0;
  std::vector<float> writes;
  // Reads the value when called, not when the tween is made, so a test can change it while the
  // tween still waits.
  std::function<float()> Get() {
    return [this] { return value; };
  }
  std::function<void(float)> Set() {
    // Captures this: a probe must not be moved once a tween holds its functions, since the writes
    // would still go to the old object.
    return [this](float v) {
      value = v;
      writes.push_back(v);
    };
  }
};

// Every kind of value the engine tweens: the start values sit where plain interpolation does not
// land exactly on the end.
struct Values {
  float f = 0.1f;
  int i = 3;
  Vector2 v2{0.1f, -7.3f};
  Vector3 v3{0.3f, 0.1f, 1e6f};
  Vector4 v4{0.1f, 0.2f, 0.3f, 0.4f};
  Color c{0.1f, 0.9f, 0.3f, 0.05f};
};

// One row of the table below. make starts a one second tween that refers to the given Values, so
// these must outlive it.
struct KindCase {
  std::string name;
  std::function<Tw::Tween(Values&)> make;
  std::function<void(const Values&)> expectHalfway;  // not at the start, not at the end
  std::function<void(const Values&)> expectEnd;      // exactly the end
};

// The end values are captured by copy, because the functions are called after these locals are
// gone. The Values are captured by reference, because the tween has to write into the caller's
// object.
std::vector<KindCase> KindCases() {
  const Vector2 v2End{0.7f, 1e-3f};
  const Vector3 v3End{0.7f, 0.3f, 1.1f};
  const Vector4 v4End{0.9f, 0.7f, 0.11f, 0.13f};
  const Color cEnd{0.7f, 0.2f, 0.6f, 0.95f};
  return {
      {"float", [](Values& v) { return Tw::To([&v] { return v.f; }, [&v](float x) { v.f = x; }, 0.7f, 1); },
       [](const Values& v) { EXPECT_NEAR(v.f, 0.1f + 0.6f * 0.75f, 1e-5f); },
       [](const Values& v) { EXPECT_EQ(v.f, 0.7f); }},
      {"int", [](Values& v) { return Tw::To([&v] { return v.i; }, [&v](int x) { v.i = x; }, 10, 1); },
       // 3 + 7 * 0.75 = 8.25 rounds to 8.
       [](const Values& v) { EXPECT_EQ(v.i, 8); }, [](const Values& v) { EXPECT_EQ(v.i, 10); }},
      {"Vector2",
       [v2End](Values& v) { return Tw::To([&v] { return v.v2; }, [&v](Vector2 x) { v.v2 = x; }, v2End, 1); },
       [](const Values& v) { EXPECT_NEAR(v.v2.y, -7.3f + (1e-3f + 7.3f) * 0.75f, 1e-4f); },
       [v2End](const Values& v) { EXPECT_EQ(v.v2, v2End); }},
      {"Vector3",
       [v3End](Values& v) { return Tw::To([&v] { return v.v3; }, [&v](Vector3 x) { v.v3 = x; }, v3End, 1); },
       [](const Values& v) { EXPECT_NEAR(v.v3.z, 1e6f * 0.25f, 1); },
       [v3End](const Values& v) { EXPECT_EQ(v.v3, v3End); }},
      {"Vector4",
       [v4End](Values& v) { return Tw::To([&v] { return v.v4; }, [&v](Vector4 x) { v.v4 = x; }, v4End, 1); },
       [](const Values& v) { EXPECT_NEAR(v.v4.x, 0.1f + 0.8f * 0.75f, 1e-5f); },
       [v4End](const Values& v) { EXPECT_EQ(v.v4, v4End); }},
      {"Color", [cEnd](Values& v) { return Tw::To([&v] { return v.c; }, [&v](Color x) { v.c = x; }, cEnd, 1); },
       [](const Values& v) { EXPECT_NEAR(v.c.a, 0.05f + 0.9f * 0.75f, 1e-5f); },
       [cEnd](const Values& v) { EXPECT_EQ(v.c, cEnd); }},
      {"Path",
       [v3End](Values& v) {
         // With a waypoint before the end, the position at half time depends on how the path is
         // followed, so the check only asks that the value has left the start and has not arrived.
         return Tw::Path([&v] { return v.v3; }, [&v](Vector3 x) { v.v3 = x; },
                         {Vector3{5.3f, 2.2f, 0.1f}, v3End}, 1);
       },
       [v3End](const Values& v) { EXPECT_FALSE(v.v3 == v3End || v.v3 == Vector3(0.3f, 0.1f, 1e6f)); },
       [v3End](const Values& v) { EXPECT_EQ(v.v3, v3End); }},
      {"Jump",
       [v3End](Values& v) { return Tw::Jump([&v] { return v.v3; }, [&v](Vector3 x) { v.v3 = x; }, v3End, 3, 2, 1); },
       [](const Values& v) { EXPECT_NEAR(v.v3.z, 1e6f * 0.25f, 1); },
       [v3End](const Values& v) { EXPECT_EQ(v.v3, v3End); }},
      {"Rotate",
       [v3End](Values& v) {
         // In this mode the angles are interpolated as plain numbers and not reduced to one turn:
         // z runs from 1e6 to 1.1, so at 0.75 it is 250000.825, within 1 of the expected 250000.
         return Tw::Rotate([&v] { return v.v3; }, [&v](Vector3 x) { v.v3 = x; }, v3End, 1, Tw::RotateMode::FastBeyond360);
       },
       [](const Values& v) { EXPECT_NEAR(v.v3.z, 1e6f * 0.25f, 1); },
       [v3End](const Values& v) { EXPECT_EQ(v.v3, v3End); }},
  };
}

TEST(TweenTest, EveryKindOfValueMovesWithTheDefaultEaseAndEndsExactlyOnItsEnd) {
  for (const KindCase& c : KindCases()) {
    SCOPED_TRACE(c.name);
    TestHost host;
    Values values;
    bool completed = false;
    Tw::Tween tween = c.make(values);
    tween.OnComplete([&completed] { completed = true; });
    host.Frames(2, kQuarter);  // half of the time: OutQuad gives 0.75
    c.expectHalfway(values);
    EXPECT_TRUE(tween.IsActive());
    // Four quarters make exactly 1 s, so completion has to fall in this frame. The exact
    // comparison below leaves no room for a last value that is off by rounding.
    host.Frames(2, kQuarter);
    c.expectEnd(values);
    EXPECT_TRUE(completed);
    // Completion ends the tween, yet its handle can still tell that it completed.
    EXPECT_FALSE(tween.IsActive());
    EXPECT_TRUE(tween.IsComplete());
  }
}

TEST(TweenTest, StartValueIsReadWhenTheDelayEndsAndLeftoverTimePlaysAtOnce) {
  TestHost host;
  Probe probe;
  // The delay is no multiple of the frame: the second frame uses its first 0.05 s to end the delay
  // and has 0.2 s left to play.
  Tw::Tween tween = Tw::To(probe.Get(), probe.Set(), 10.0f, 1).SetDelay(0.3f).SetEase(Tw::Ease::Linear);
  host.Frame(kQuarter);
  EXPECT_TRUE(probe.writes.empty());
  // Elapsed does not count time spent in the delay.
  EXPECT_FLOAT_EQ(tween.Elapsed(), 0);
  probe.value = 4;  // moved by someone else while the tween waits
  host.Frame(kQuarter);  // 0.2 s past the delay
  ASSERT_EQ(probe.writes.size(), 1u);
  // Played from the new start: 4 + 6 * 0.2 = 5.2. A start value read at creation would give 10 *
  // 0.2 = 2.
  EXPECT_NEAR(probe.value, 4 + 6 * 0.2f, 1e-5f);
  EXPECT_NEAR(tween.Elapsed(), 0.2f, 1e-6f);
  // This makes 1.2 s of play; the overshoot must not carry the value past 10.
  host.Frames(4, kQuarter);
  EXPECT_EQ(probe.value, 10);
  EXPECT_FALSE(tween.IsActive());
}

TEST(TweenTest, LoopsRestartYoyoAndIncrementCarryingLeftoverTime) {
  struct Case {
    Tw::LoopType type;
    int loops;
    double frame;
    int framesToSample;
    // Value after framesToSample frames. In the last row 2 * 0.75 = 1.5 s: the finished loop adds
    // 10 and half of the next one adds 5, which gives 15.
    float atSample;
    // Value after the last loop: Yoyo with an even count is back on the start, Incremental has
    // gained 10 per loop.
    float atEnd;
  };
  // 0 -> 10 over 1 s, linear.
  const Case cases[] = {
      {Tw::LoopType::Restart, 2, 0.25, 5, 2.5f, 10},      // 1.25 s: a quarter into loop 2
      {Tw::LoopType::Restart, 3, 0.75, 2, 5, 10},         // 1.5 s: half of loop 2, crossing in one frame
      {Tw::LoopType::Yoyo, 2, 0.25, 5, 7.5f, 0},          // back again: ends on the start
      {Tw::LoopType::Yoyo, 3, 0.75, 3, 2.5f, 10},         // 2.25 s: loop 3 forwards again
      {Tw::LoopType::Incremental, 3, 0.25, 5, 12.5f, 30}, // every loop goes on by 10
      {Tw::LoopType::Incremental, 2, 0.75, 2, 15, 20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << static_cast<int>(c.type) << " x" << c.loops << " frame " << c.frame);
    TestHost host;
    Probe probe;
    int completions = 0;
    Tw::Tween tween = Tw::To(probe.Get(), probe.Set(), 10.0f, 1)
                          .SetEase(Tw::Ease::Linear)
                          .SetLoops(c.loops, c.type)
                          .OnComplete([&completions] { ++completions; });
    // The length covers the loops unless false is passed, which asks for a single loop.
    EXPECT_FLOAT_EQ(tween.Duration(), static_cast<float>(c.loops));
    EXPECT_FLOAT_EQ(tween.Duration(false), 1);
    host.Frames(c.framesToSample, c.frame);
    EXPECT_NEAR(probe.value, c.atSample, 1e-4f);
    // Passing from one loop into the next is not a completion.
    EXPECT_EQ(completions, 0);
    // The full length again on top of the time already sampled, so the tween has to stop at its
    // end and complete once.
    host.Advance(c.loops);
    EXPECT_EQ(probe.value, c.atEnd);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(tween.IsActive());
  }
}

TEST(TweenTest, InfiniteLoopsRunUntilKilledAndKillRunsOnKillButNotOnComplete) {
  TestHost host;
  Probe probe;
  int completions = 0;
  int kills = 0;
  Tw::Tween tween = Tw::To(probe.Get(), probe.Set(), 10.0f, 0.5f)
                        .SetLoops(-1, Tw::LoopType::Yoyo)
                        .OnComplete([&completions] { ++completions; })
                        .OnKill([&kills] { ++kills; });
  // An endless tween has no total length; -1 stands for that.
  EXPECT_FLOAT_EQ(tween.Duration(), -1);
  host.Advance(20);
  EXPECT_TRUE(tween.IsActive());
  EXPECT_TRUE(tween.IsPlaying());
  tween.Kill();
  EXPECT_FALSE(tween.IsActive());
  EXPECT_FALSE(tween.IsComplete());
  // Counted after the kill, so the frames below would reveal a late write.
  const std::size_t writes = probe.writes.size();
  host.Frames(10);
  EXPECT_EQ(probe.writes.size(), writes);
  EXPECT_EQ(completions, 0);
  EXPECT_EQ(kills, 1);
  tween.Kill();  // a dead handle does nothing
  EXPECT_EQ(kills, 1);
}

TEST(TweenTest, KillStopsWritingAndKillWithCompleteJumpsToTheEnd) {
  struct Case {
    bool complete;
    float valueAfterKill;
    int completions;
  };
  // Killed at a quarter of 0 -> 10 linear with 2 Yoyo loops; completing ends on the start again.
  const Case cases[] = {{false, 2.5f, 0}, {true, 0, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.complete);
    TestHost host;
    Probe probe;
    int completions = 0;
    int kills = 0;
    Tw::Tween tween = Tw::To(probe.Get(), probe.Set(), 10.0f, 1)
                          .SetEase(Tw::Ease::Linear)
                          .SetLoops(2, Tw::LoopType::Yoyo)
                          .OnComplete([&completions] { ++completions; })
                          .OnKill([&kills] { ++kills; });
    host.Frame(kQuarter);
    // With true the value goes to where the last loop ends, not to the target of the running loop:
    // the second Yoyo loop runs back from 10, so that is 0. With false it stays at 2.5.
    tween.Kill(c.complete);
    EXPECT_EQ(probe.value, c.valueAfterKill);
    // Completing writes the value itself, so the count is taken only after the kill.
    const std::size_t writes = probe.writes.size();
    host.Frames(8, kQuarter);
    EXPECT_EQ(probe.writes.size(), writes);
    EXPECT_EQ(completions, c.completions);
    // OnKill runs either way; only OnComplete depends on the flag.
    EXPECT_EQ(kills, 1);
    EXPECT_FALSE(tween.IsActive());
    EXPECT_EQ(tween.IsComplete(), c.complete);
  }
}

TEST(TweenTest, KillWithCompleteBeforeTheStartReadsTheStartValueAndWritesTheEnd) {
  TestHost host;
  Probe probe;
  probe.value = 3;
  Tw::Tween tween = Tw::To(probe.Get(), probe.Set(), 10.0f, 1).SetDelay(5).SetLoops(2, Tw::LoopType::Incremental);
  // No frame has run and the delay is far from over, so the start value is still unread. Kill has
  // to read the 3 first: from 0 the two loops would end on 20.
  tween.Kill(true);
  EXPECT_EQ(probe.value, 17);  // two loops of +7 from 3
  EXPECT_TRUE(tween.IsComplete());
}

TEST(TweenTest, PauseHoldsTheTweenAndItsDelayAndPlayGoesOn) {
  TestHost host;
  Probe probe;
  Tw::Tween tween = Tw::To(probe.Get(), probe.Set(), 10.0f, 1).SetEase(Tw::Ease::Linear).SetDelay(0.5f);
  host.Frame(kQuarter);
  tween.Pause();
  EXPECT_TRUE(tween.IsActive());
  EXPECT_FALSE(tween.IsPlaying());
  // Two seconds would cover the rest of the delay and the whole tween, so a delay that went on
  // counting would show up as a write.
  host.Frames(8, kQuarter);
  EXPECT_TRUE(probe.writes.empty());
  tween.Play();
  EXPECT_TRUE(tween.IsPlaying());
  host.Frames(2, kQuarter);  // 0.25 s of the delay left, then 0.25 s of play
  EXPECT_FLOAT_EQ(probe.value, 2.5f);
  tween.Pause();
  host.Frames(4, kQuarter);
  EXPECT_FLOAT_EQ(probe.value, 2.5f);
  tween.Play();
  // Exactly the 0.75 s still to play: the pause has used up none of it.
  host.Frames(3, kQuarter);
  EXPECT_EQ(probe.value, 10);
  EXPECT_TRUE(tween.IsComplete());
}

TEST(TweenTest, LinkedTweenDiesWithItsObjectBeforeWritingAgainEvenWhenPaused) {
  for (bool paused : {false, true}) {
    SCOPED_TRACE(paused);
    TestHost host;
    Probe probe;
    Engine::Node* node = host->CreateNode("mover");
    int kills = 0;
    int completions = 0;
    Tw::Tween tween = Tw::To(probe.Get(), probe.Set(), 10.0f, 1)
                          .SetLink(node)
                          .OnKill([&kills] { ++kills; })
                          .OnComplete([&completions] { ++completions; });
    host.Frame(kQuarter);
    // Proves the tween was running, so the counts below cannot be met by one that did not start.
    ASSERT_EQ(probe.writes.size(), 1u);
    // A paused tween has no value to advance, but its link must still be checked or it would
    // outlive its node.
    if (paused) tween.Pause();
    host->Destroy(node);  // gone at the end of this frame
    // The node still exists when the tweens update in this frame, so a running tween writes a
    // second time. The next frame finds the node gone and kills the tween before it writes.
    host.Frame(kQuarter);
    host.Frame(kQuarter);
    EXPECT_FALSE(tween.IsActive());
    EXPECT_EQ(kills, 1);
    // Losing the linked node counts as a kill, not as a completion.
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(probe.writes.size(), paused ? 1u : 2u);
  }
}

TEST(TweenTest, TimeScaleZeroFreezesScaledTweensButNotRealTimeOnes) {
  TestHost host;
  Probe scaled;
  Probe real;
  // The returned handle is dropped at once: the engine keeps the tween running without it.
  Tw::To(scaled.Get(), scaled.Set(), 10.0f, 1).SetDelay(0.25f);
  Tw::Tween realTween = Tw::To(real.Get(), real.Set(), 10.0f, 1).SetDelay(0.25f).SetUpdate(true);
  host->SetTimeScale(0);
  // Two real seconds cover the 0.25 s delay and the 1 s tween. No scaled time passes, so the
  // scaled tween does not even leave its delay.
  host.Frames(8, kQuarter);
  EXPECT_TRUE(scaled.writes.empty());
  EXPECT_EQ(real.value, 10);
  EXPECT_TRUE(realTween.IsComplete());
  host->SetTimeScale(2);
  host.Frames(3, kQuarter);  // 1.5 s of scaled time
  EXPECT_EQ(scaled.value, 10);
}

TEST(TweenTest, CallbacksMayKillAndCreateTweensDuringTheUpdate) {
  TestHost host;
  Probe first;
  Probe second;
  Probe third;
  Probe late;
  // Declared ahead of the callback that refers to them. The callback runs only during a frame, and
  // by then firstTween and secondTween are set.
  Tw::Tween firstTween;
  Tw::Tween secondTween;
  Tw::Tween lateTween;
  // The first tween kills itself and the next one on its second update, and starts another.
  int updates = 0;
  firstTween = Tw::To(first.Get(), first.Set(), 10.0f, 1).OnUpdate([&] {
    if (++updates < 2) return;
    // Runs after this update's value was written, which is why first ends up with two writes.
    firstTween.Kill();
    // The second tween comes later in the running pass, so the pass has to look whether a tween is
    // still alive before updating it.
    secondTween.Kill();
    lateTween = Tw::To(late.Get(), late.Set(), 10.0f, 0.5f);
  });
  secondTween = Tw::To(second.Get(), second.Set(), 10.0f, 1);
  Tw::To(third.Get(), third.Set(), 10.0f, 1);
  host.Frame(kQuarter);
  host.Frame(kQuarter);
  EXPECT_EQ(first.writes.size(), 2u);
  EXPECT_EQ(second.writes.size(), 1u);  // killed before its turn in the same pass
  EXPECT_EQ(third.writes.size(), 2u);   // the pass goes on past the dead ones
  EXPECT_TRUE(late.writes.empty());     // starts at the next update
  // The third and the late one; the two killed tweens no longer count.
  EXPECT_EQ(host->Tweens().ActiveCount(), 2);
  // One second covers the 0.5 s the third tween has left and the 0.5 s of the late one.
  host.Frames(4, kQuarter);
  EXPECT_EQ(first.writes.size(), 2u);
  EXPECT_EQ(late.value, 10);
  EXPECT_EQ(third.value, 10);
  EXPECT_EQ(host->Tweens().ActiveCount(), 0);
  EXPECT_FALSE(lateTween.IsActive());
}

TEST(TweenTest, StaleHandlesStayDeadWhenTheirSlotIsReused) {
  TestHost host;
  Probe old;
  Probe fresh;
  // With no duration it completes in the first update.
  Tw::Tween oldTween = Tw::To(old.Get(), old.Set(), 10.0f, 0);
  host.Frame();
  EXPECT_TRUE(oldTween.IsComplete());
  Tw::Tween freshTween = Tw::To(fresh.Get(), fresh.Set(), 10.0f, 1);
  // Refers to the same tween as freshTween, so it shows whether calls on the old handle reached
  // the new tween.
  Tw::Tween copy = freshTween;
  EXPECT_FALSE(oldTween == freshTween);
  oldTween.Kill();
  oldTween.Pause();
  oldTween.SetEase(Tw::Ease::Linear);
  EXPECT_FALSE(oldTween.IsActive());
  EXPECT_TRUE(oldTween.IsComplete());
  EXPECT_TRUE(copy.IsPlaying());
  // Half of the time: linear would give 5 here, the default ease gives 7.5.
  host.Frames(2, kQuarter);
  EXPECT_FLOAT_EQ(fresh.value, 7.5f);  // still the default ease: the old handle changed nothing
  // A handle that had no tween at all takes the same calls, and they do nothing.
  Tw::Tween none;
  EXPECT_FALSE(none.IsActive());
  EXPECT_FALSE(static_cast<bool>(none));
  none.Kill();
  EXPECT_FLOAT_EQ(none.Duration(), 0);
}

TEST(TweenTest, ActiveCountLeavesOutNestedTweensAndKillAllEndsEverything) {
  TestHost host;
  Probe a;
  Probe b;
  int kills = 0;
  const auto counted = [&kills] { ++kills; };
  Tw::To(a.Get(), a.Set(), 1.0f, 1).OnKill(counted);
  Tw::To(b.Get(), b.Set(), 1.0f, 1).OnKill(counted);
  Tw::Sequence sequence = Tw::NewSequence();
  // Appended tweens belong to the sequence and stop counting on their own, so the total is 3 and
  // not 5. Only the first of these two has the callback.
  sequence.Append(Tw::To(a.Get(), a.Set(), 1.0f, 1).OnKill(counted)).Append(Tw::To(b.Get(), b.Set(), 1.0f, 1));
  sequence.OnKill(counted);
  EXPECT_EQ(host->Tweens().ActiveCount(), 3);
  // One frame first, so that KillAll meets tweens that have already started.
  host.Frame();
  host->Tweens().KillAll();
  EXPECT_EQ(host->Tweens().ActiveCount(), 0);
  // Two single tweens, the sequence and its first nested tween: killing a sequence also kills what
  // it holds.
  EXPECT_EQ(kills, 4);
  EXPECT_EQ(Tw::TweenEngine::Current(), &host->Tweens());
}

TEST(TweenTest, SettingsThatShapeTheTimelineAreRefusedOnceStarted) {
  TestSupport::CaptureLog log;
  TestHost host;
  Probe probe;
  Tw::Tween tween = Tw::To(probe.Get(), probe.Set(), 10.0f, 1).SetEase(Tw::Ease::Linear);
  host.Frame(kQuarter);
  // A refused call still returns the tween, so the chain goes on and both warnings appear.
  tween.SetDelay(5).SetLoops(4);
  EXPECT_TRUE(log.Contains("Tween::SetDelay() --> ", Engine::LogLevel::Warning));
  EXPECT_TRUE(log.Contains("Tween::SetLoops() --> ", Engine::LogLevel::Warning));
  EXPECT_FLOAT_EQ(tween.Duration(), 1);
  // Ends the 1 s. A delay or loop count that had been accepted would keep the tween alive beyond
  // this.
  host.Frames(3, kQuarter);
  EXPECT_EQ(probe.value, 10);
  EXPECT_FALSE(tween.IsActive());
}

TEST(TweenTest, WithoutAHostNothingIsCreatedAndTheFailureIsLogged) {
  TestSupport::CaptureLog log;
  float value = 0;
  Tw::Tween tween = Tw::To([&value] { return value; }, [&value](float v) { value = v; }, 1.0f, 1);
  EXPECT_FALSE(tween.IsActive());
  // When other tests ran earlier in this process, this also shows that their hosts left no engine
  // behind.
  EXPECT_EQ(Tw::TweenEngine::Current(), nullptr);
  EXPECT_TRUE(log.Contains("To() --> no tween engine is running", Engine::LogLevel::Error));
}

}  // namespace
