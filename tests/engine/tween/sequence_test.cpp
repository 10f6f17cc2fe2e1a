/*
 * Checks how a sequence places tweens, gaps and callbacks on one timeline and plays them as a
 * single tween of the host. Tests fill a sequence, step the host by hand and compare written
 * values, callback times and counts. Once added, a child no longer runs by itself: the sequence
 * drives it and passes on pause, kill and the time left over when one child ends and the next
 * begins. Filling has to happen before the sequence's first update, because later items are
 * refused.
 */
#include "engine/host.h"
#include "engine/tween/tween.h"
#include "tests/support/capture_log.h"
#include "tests/support/test_host.h"

#include "tests/engine/tween/counting_value.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using TestSupport::TestHost;
namespace Tw = Engine::Tweening;

// Exact in binary, so sums of these steps carry no rounding error and host times can be compared
// tightly.
constexpr double kQuarter = 0.25;

using Probe = TweenTests::CountingValue;

// When a nested tween first wrote and when it completed, in host time.
struct Track {
  float value = 0;
  // -1 stands for not yet; the setter in Tracked tests for a negative value to keep only the first
  // write's time.
  double firstWrite = -1;
  double completed = -1;
};

// Moves the track's value to 1 and notes the host time of the first write and of completion. Host
// and track are captured by reference, so both must outlive the tween's use of them.
Tw::Tween Tracked(Engine::Host& host, Track& track, float duration) {
  return Tw::To([&track] { return track.value; },
                [&track, &host](float v) {
                  if (track.firstWrite < 0) track.firstWrite = host.Time();
                  track.value = v;
                },
                1.0f, duration)
      .OnComplete([&track, &host] { track.completed = host.Time(); });
}

TEST(SequenceTest, AppendInsertJoinIntervalAndCallbackPlaceItemsOnTheTimeline) {
  TestHost host;
  Track a, b, c, d;
  double callbackAt = -1;
  double sequenceDoneAt = -1;
  Tw::Sequence sequence = Tw::NewSequence();
  // Append adds at the current end, Join starts together with the last appended item, and Insert
  // uses a fixed time, here without moving the end from 2.5. A delay counts towards the item's
  // stretch, so the first one takes 0.5 + 1 s.
  sequence.Append(Tracked(*host, a, 1).SetDelay(0.5f))        // 0 .. 1.5, moving from 0.5
      .Append(Tracked(*host, b, 1))                           // 1.5 .. 2.5
      .Join(Tracked(*host, c, 0.5f))                          // 1.5 .. 2
      .Insert(0.25f, Tracked(*host, d, 0.5f))                 // 0.25 .. 0.75
      .AppendInterval(0.5f)                                   // .. 3
      .AppendCallback([&] { callbackAt = host->Time(); });    // 3
  sequence.OnComplete([&] { sequenceDoneAt = host->Time(); });
  EXPECT_FLOAT_EQ(sequence.Duration(), 3);
  // The four nested tweens no longer count as running on their own; only the sequence does.
  EXPECT_EQ(host->Tweens().ActiveCount(), 1);
  host.Frames(14, kQuarter);

  struct Expected {
    const char* name;
    const Track& track;
    double firstWrite;
    double completed;
  };
  const Expected expected[] = {{"a", a, 0.5, 1.5}, {"b", b, 1.5, 2.5}, {"c", c, 1.5, 2.0}, {"d", d, 0.25, 0.75}};
  for (const Expected& e : expected) {
    SCOPED_TRACE(e.name);
    // A child already writes in the update that lands on its start, so d shows 0.25 rather than
    // the next step at 0.5.
    EXPECT_DOUBLE_EQ(e.track.firstWrite, e.firstWrite);
    EXPECT_DOUBLE_EQ(e.track.completed, e.completed);
    EXPECT_EQ(e.track.value, 1);
  }
  EXPECT_DOUBLE_EQ(callbackAt, 3);
  EXPECT_DOUBLE_EQ(sequenceDoneAt, 3);
  EXPECT_FALSE(sequence.IsActive());
  EXPECT_TRUE(sequence.IsComplete());
}

TEST(SequenceTest, NestedTweensReadTheirStartWhenReachedAndLeftoverTimeCarriesOn) {
  TestHost host;
  Probe probe;
  Tw::Sequence sequence = Tw::NewSequence();
  sequence.Append(Tw::To(probe.Get(), probe.Set(), 10.0f, 1).SetEase(Tw::Ease::Linear))
      .Append(Tw::To(probe.Get(), probe.Set(), 20.0f, 1).SetEase(Tw::Ease::Linear));
  probe.value = 2;  // after creation: the first tween starts from here
  host.Frame(0.3);
  // Only the first tween writes: the second does not run on its own.
  EXPECT_NEAR(probe.value, 2 + 8 * 0.3f, 1e-5f);
  EXPECT_EQ(probe.writes, 1);
  host.Frames(3, 0.3);  // 1.2 s: the first ended on 10, the second is 0.2 s in from there
  // Reading the start late is what gives 10 + (20 - 10) * 0.2 = 12. A start read at creation, when
  // the value was 0, would give 4.
  EXPECT_NEAR(probe.value, 12, 1e-4f);
  host.Frames(3, 0.3);
  EXPECT_EQ(probe.value, 20);
  EXPECT_FALSE(sequence.IsActive());
}

TEST(SequenceTest, SequenceEaseShapesTheWholeTimelineOverTheTweensOwnEases) {
  struct Case {
    Tw::Ease sequenceEase;
    Tw::Ease tweenEase;
    int quarters;
    // The sequence's ease bends the timeline first, then the child's ease bends its own share.
    // With InQuad for both after 4 quarters, half of the 2 s gives 0.25, so the timeline stands at
    // 0.5 s; the first child is halfway, and its own 0.25 makes 2.5.
    float expected;
  };
  // 0 -> 10 in the first second, 10 -> 20 in the second.
  const Case cases[] = {
      {Tw::Ease::Linear, Tw::Ease::Linear, 4, 10},
      {Tw::Ease::InQuad, Tw::Ease::Linear, 4, 5},      // timeline at 0.5 s
      {Tw::Ease::InQuad, Tw::Ease::Linear, 6, 11.25f}, // timeline at 1.125 s
      {Tw::Ease::OutQuad, Tw::Ease::Linear, 2, 8.75f}, // timeline at 0.875 s
      {Tw::Ease::Linear, Tw::Ease::InQuad, 2, 2.5f},
      {Tw::Ease::Linear, Tw::Ease::InQuad, 6, 12.5f},
      {Tw::Ease::InQuad, Tw::Ease::InQuad, 4, 2.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << static_cast<int>(c.sequenceEase) << " over " << static_cast<int>(c.tweenEase)
                                    << " at " << c.quarters);
    TestHost host;
    Probe probe;
    Tw::Sequence sequence = Tw::NewSequence();
    sequence.Append(Tw::To(probe.Get(), probe.Set(), 10.0f, 1).SetEase(c.tweenEase))
        .Append(Tw::To(probe.Get(), probe.Set(), 20.0f, 1).SetEase(c.tweenEase));
    sequence.SetEase(c.sequenceEase);  // set after filling, as the path animations do
    host.Frames(c.quarters, kQuarter);
    EXPECT_NEAR(probe.value, c.expected, 1e-4f);
    // Two more seconds run past the end for all rows, and no combination of eases may change where
    // the value lands.
    host.Frames(8, kQuarter);
    EXPECT_EQ(probe.value, 20);
  }
}

TEST(SequenceTest, SequenceWithoutLengthCompletesAtItsFirstUpdate) {
  TestHost host;
  Probe probe;
  int callbacks = 0;
  int completions = 0;
  Tw::Sequence filled = Tw::NewSequence();
  filled.AppendCallback([&callbacks] { ++callbacks; }).Append(Tw::To(probe.Get(), probe.Set(), 5.0f, 0));
  filled.OnComplete([&completions] { ++completions; });
  Tw::Sequence empty = Tw::NewSequence();
  empty.OnComplete([&completions] { ++completions; });
  // Having nothing to play does not end a sequence at creation; it stays active until the host
  // updates it, which leaves time to fill it.
  EXPECT_TRUE(empty.IsActive());
  EXPECT_EQ(callbacks, 0);
  host.Frame();
  EXPECT_EQ(callbacks, 1);
  EXPECT_EQ(probe.value, 5);
  EXPECT_EQ(completions, 2);
  EXPECT_TRUE(filled.IsComplete());
  EXPECT_TRUE(empty.IsComplete());
  host.Frames(3);
  // Further frames must not run the callback again once the sequence has completed.
  EXPECT_EQ(callbacks, 1);
}

TEST(SequenceTest, ZeroLengthLoopsPlayOneLoopPerUpdate) {
  struct Case {
    const char* name;
    bool sequence;
    // -1 loops without end. A loop of no length uses up no time, so catching up within one update
    // would go on forever; playing one loop per update avoids that, and three loops take three of
    // the five frames.
    int loops;
    int framesRun;
    int expectedPlays;
    bool activeAfter;
  };
  const Case cases[] = {
      {"endless sequence", true, -1, 5, 5, true},
      {"sequence of three loops", true, 3, 5, 3, false},
      {"endless tween", false, -1, 4, 4, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestHost host;
    Probe probe;
    int plays = 0;
    // A sequence can be held through a plain tween handle, so both kinds share the checks below.
    Tw::Tween looping;
    if (c.sequence) {
      Tw::Sequence sequence = Tw::NewSequence();
      sequence.AppendCallback([&plays] { ++plays; });
      looping = sequence;
    } else {
      looping = Tw::To(probe.Get(), [&plays](float) { ++plays; }, 1.0f, 0);
    }
    looping.SetLoops(c.loops);
    host.Frame();
    EXPECT_EQ(plays, 1);  // a loop never spins on within one update
    host.Frames(c.framesRun - 1);
    EXPECT_EQ(plays, c.expectedPlays);
    EXPECT_EQ(looping.IsActive(), c.activeAfter);
    // The counter and the probe are destroyed before the host, and an endless tween still refers
    // to them, so it is ended here.
    looping.Kill();
  }
}

TEST(SequenceTest, LoopsReplayTheChildrenAndRunCallbacksEveryTimeTheyArePassed) {
  struct Case {
    Tw::LoopType type;
    float atQuarterPastOne;
    float atEnd;
    int startCallbacks;
    int endCallbacks;
  };
  // A callback at 0, 0 -> 10 linear over 1 s, a callback at 1 s; two loops.
  const Case cases[] = {
      // Restart plays from the start value read the first time (0), not from where loop 1 ended.
      {Tw::LoopType::Restart, 2.5f, 10, 2, 2},
      // Yoyo comes back through the start callback but not through the end one again.
      {Tw::LoopType::Yoyo, 7.5f, 0, 2, 1},
      {Tw::LoopType::Incremental, 12.5f, 20, 2, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    TestHost host;
    Probe probe;
    int starts = 0;
    int ends = 0;
    int childCompletions = 0;
    Tw::Sequence sequence = Tw::NewSequence();
    sequence.AppendCallback([&starts] { ++starts; })
        .Append(Tw::To(probe.Get(), probe.Set(), 10.0f, 1)
                    .SetEase(Tw::Ease::Linear)
                    .OnComplete([&childCompletions] { ++childCompletions; }))
        .AppendCallback([&ends] { ++ends; });
    sequence.SetLoops(2, c.type);
    // Five quarters stand 0.25 s into the second loop. Restart gives 10 * 0.25 = 2.5, Yoyo comes
    // back from 10 to 7.5, and Incremental goes on from 10 to 12.5.
    host.Frames(5, kQuarter);
    EXPECT_NEAR(probe.value, c.atQuarterPastOne, 1e-4f);
    host.Frames(4, kQuarter);
    EXPECT_EQ(probe.value, c.atEnd);
    EXPECT_EQ(starts, c.startCallbacks);
    EXPECT_EQ(ends, c.endCallbacks);
    // The child completes as often as the callback at its end runs. Under Yoyo that is once,
    // because the second loop moves away from the end.
    EXPECT_EQ(childCompletions, c.endCallbacks);
    EXPECT_TRUE(sequence.IsComplete());
  }
}

TEST(SequenceTest, NestedSequencePlaysItsLoopsInsideItsStretch) {
  TestHost host;
  Track first, inner;
  std::vector<double> innerCallbacks;
  Tw::Sequence nested = Tw::NewSequence();
  nested.Append(Tracked(*host, inner, 0.25f)).AppendCallback([&] { innerCallbacks.push_back(host->Time()); });
  // Set before nesting, so the outer length includes both loops: 1 + 2 * 0.25 = 1.5.
  nested.SetLoops(2);
  Tw::Sequence outer = Tw::NewSequence();
  outer.Append(Tracked(*host, first, 1)).Append(nested);
  EXPECT_FLOAT_EQ(outer.Duration(), 1.5f);
  EXPECT_EQ(host->Tweens().ActiveCount(), 1);
  host.Frames(8, kQuarter);
  EXPECT_DOUBLE_EQ(first.completed, 1);
  EXPECT_DOUBLE_EQ(inner.firstWrite, 1);
  // One entry per loop, at the end of each: 1 + 0.25 and 1 + 0.5.
  EXPECT_EQ(innerCallbacks, (std::vector<double>{1.25, 1.5}));
  EXPECT_TRUE(outer.IsComplete());
  EXPECT_FALSE(nested.IsActive());
}

TEST(SequenceTest, KillAndPauseReachTheNestedTweens) {
  TestHost host;
  Probe probe;
  int childKills = 0;
  int completions = 0;
  Tw::Tween child = Tw::To(probe.Get(), probe.Set(), 10.0f, 1).OnKill([&childKills] { ++childKills; });
  Tw::Sequence sequence = Tw::NewSequence();
  sequence.Append(child).OnComplete([&completions] { ++completions; });
  host.Frame(kQuarter);
  sequence.Pause();
  // Pausing the sequence leaves the child alive but not playing, so it can carry on later.
  EXPECT_TRUE(child.IsActive());
  EXPECT_FALSE(child.IsPlaying());
  const int writes = probe.writes;
  host.Frames(4, kQuarter);
  EXPECT_EQ(probe.writes, writes);
  sequence.Play();
  EXPECT_TRUE(child.IsPlaying());
  host.Frame(kQuarter);
  // One update after Play brings one write; the four paused frames are not made up for.
  EXPECT_EQ(probe.writes, writes + 1);
  sequence.Kill();
  // Two more seconds exceed what was left of the tween, so a child that had survived the kill
  // would have written and completed by now.
  host.Frames(8, kQuarter);
  EXPECT_EQ(probe.writes, writes + 1);
  EXPECT_FALSE(child.IsActive());
  EXPECT_EQ(childKills, 1);
  // Being killed early does not count as completing, so only the kill callback has run.
  EXPECT_EQ(completions, 0);
}

TEST(SequenceTest, TweensThatStartedOrSequencesThatRunRefuseNewItems) {
  TestSupport::CaptureLog log;
  TestHost host;
  Probe running;
  Probe late;
  Tw::Tween alreadyRunning = Tw::To(running.Get(), running.Set(), 10.0f, 1).SetEase(Tw::Ease::Linear);
  // Starts the tween, which is what makes the Append below refuse it.
  host.Frame(kQuarter);
  Tw::Sequence sequence = Tw::NewSequence();
  sequence.Append(alreadyRunning);
  EXPECT_TRUE(log.Contains("Sequence::Append() --> ", Engine::LogLevel::Warning));
  // The sequence itself has not run yet, so it still accepts items. The refused tween added no
  // length, which is why the duration checked at the end is 1.
  sequence.AppendInterval(1);
  // This frame also gives the sequence its first update, and from then on it is closed to new
  // items.
  host.Frame(kQuarter);
  EXPECT_FLOAT_EQ(running.value, 5);  // still on its own clock
  // Drops the earlier warning, so the next check sees only what Join logs.
  log.Clear();
  sequence.Join(Tw::To(late.Get(), late.Set(), 10.0f, 1));
  EXPECT_TRUE(log.Contains("Sequence::Join() --> ", Engine::LogLevel::Warning));
  host.Frame(kQuarter);
  EXPECT_GT(late.writes, 0);  // it plays on its own instead
  EXPECT_FLOAT_EQ(sequence.Duration(), 1);
}

TEST(SequenceTest, AnEndlessTweenInsideASequencePlaysOnce) {
  TestSupport::CaptureLog log;
  TestHost host;
  Probe probe;
  Tw::Sequence sequence = Tw::NewSequence();
  // An endless child would leave the sequence without a finite length. It is cut down to one play
  // with a warning, so the duration is the tween's own 1 s.
  sequence.Append(Tw::To(probe.Get(), probe.Set(), 10.0f, 1).SetLoops(-1));
  EXPECT_TRUE(log.Contains("cannot loop without end", Engine::LogLevel::Warning));
  EXPECT_FLOAT_EQ(sequence.Duration(), 1);
  host.Frames(5, kQuarter);
  EXPECT_EQ(probe.value, 10);
  EXPECT_TRUE(sequence.IsComplete());
}

}  // namespace
