/*
 * Checks when a coroutine that waits for a tween goes on. AwaitTween runs up to its co_await
 * inside the call; a later host frame resumes it, and it then notes the frame number and how far a
 * second tween has come. The returned Task owns the coroutine and has to be kept while the wait is
 * pending, because resetting it drops the wait. Resuming happens after the pass over the tweens,
 * not inside a kill or a completion callback.
 */
#include "engine/host.h"
#include "engine/task.h"
#include "engine/tween/tween.h"
#include "tests/support/test_host.h"

#include "tests/engine/tween/counting_value.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>

namespace {

using Engine::Task;
using TestSupport::TestHost;
namespace Tw = Engine::Tweening;

constexpr double kQuarter = 0.25;

// What a waiting coroutine saw when it resumed.
struct Resume {
  bool resumed = false;
  std::uint64_t frame = 0;
  // The -1 tells a wait that has not resumed, or has no second counter, from a count of zero.
  int otherWrites = -1;
};

using Counter = TweenTests::CountingValue;

// The handle is copied into the coroutine, but the pointers are followed only on resuming, so what
// they point to must outlive the wait. Both host and other may be null.
Task<void> AwaitTween(Tw::Tween tween, Engine::Host* host, Resume* seen, const Counter* other) {
  co_await Tw::WaitForCompletion(tween);
  seen->resumed = true;
  seen->frame = host != nullptr ? host->FrameCount() : 0;
  seen->otherWrites = other != nullptr ? other->writes : -1;
}

TEST(WaitForCompletionTest, ResumesAfterTheUpdatePassInWhichTheTweenCompleted) {
  TestHost host;
  Counter awaited;
  Counter other;
  Tw::Tween tween = Tw::To(awaited.Get(), awaited.Set(), 10.0f, 0.5f);
  Tw::To(other.Get(), other.Set(), 10.0f, 5);  // updated after the awaited one in every pass
  Resume seen;
  Task<void> task = AwaitTween(tween, &*host, &seen, &other);
  host.Frame(kQuarter);
  EXPECT_FALSE(seen.resumed);
  host.Frame(kQuarter);
  ASSERT_TRUE(seen.resumed);
  EXPECT_EQ(seen.frame, 2u);
  EXPECT_EQ(seen.otherWrites, 2);  // the whole pass ran before the wait resumed
  EXPECT_EQ(awaited.value, 10);
  EXPECT_TRUE(task.IsCompleted());
}

TEST(WaitForCompletionTest, DeadOrKilledTweensResumeAtTheNextUpdateNeverInsideTheAwait) {
  struct Case {
    const char* name;
    std::function<Tw::Tween(Counter&)> make;
  };
  const Case cases[] = {
      {"default handle", [](Counter&) { return Tw::Tween(); }},
      {"completed and gone",
       [](Counter& c) {
         Tw::Tween t = Tw::To(c.Get(), c.Set(), 1.0f, 1);
         t.Kill(true);
         return t;
       }},
      {"killed",
       [](Counter& c) {
         Tw::Tween t = Tw::To(c.Get(), c.Set(), 1.0f, 1);
         t.Kill();
         return t;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestHost host;
    Counter counter;
    Resume seen;
    Task<void> task = AwaitTween(c.make(counter), &*host, &seen, nullptr);
    // The tween was dead before the wait began, yet the call returns first, so callers see the
    // same order as with a live tween.
    EXPECT_FALSE(seen.resumed);
    host.Frame();
    EXPECT_TRUE(seen.resumed);
    EXPECT_TRUE(task.IsCompleted());
  }
}

TEST(WaitForCompletionTest, AWaitBegunDuringAnUpdateResumesAtALaterOne) {
  TestHost host;
  Counter counter;
  Resume seen;
  // Lives outside the callback that fills it: a task local to the callback would be destroyed
  // there, and the wait with it.
  Task<void> task;
  Tw::Tween tween = Tw::To(counter.Get(), counter.Set(), 1.0f, 0);
  // Awaits its own, already finished tween from inside the update that finished it.
  tween.OnComplete([&] { task = AwaitTween(tween, &*host, &seen, nullptr); });
  host.Frame();
  // Without this, a callback that did not run would satisfy the next check.
  ASSERT_TRUE(task.Valid());
  EXPECT_FALSE(seen.resumed);
  host.Frame();
  EXPECT_TRUE(seen.resumed);
  EXPECT_EQ(seen.frame, 2u);
}

TEST(WaitForCompletionTest, KillEndsTheWaitAtTheNextUpdate) {
  TestHost host;
  Counter counter;
  Resume seen;
  // Endless loops leave Kill as the only way for this wait to end.
  Tw::Tween tween = Tw::To(counter.Get(), counter.Set(), 1.0f, 10).SetLoops(-1);
  Task<void> task = AwaitTween(tween, &*host, &seen, nullptr);
  host.Frames(3);
  EXPECT_FALSE(seen.resumed);
  tween.Kill();
  EXPECT_FALSE(seen.resumed);
  host.Frame();
  EXPECT_TRUE(seen.resumed);
}

TEST(WaitForCompletionTest, ADroppedWaitIsNeverResumed) {
  TestHost host;
  Counter counter;
  Resume first;
  Resume second;
  Tw::Tween tween = Tw::To(counter.Get(), counter.Set(), 1.0f, 0.5f);
  Task<void> dropped = AwaitTween(tween, &*host, &first, nullptr);
  Task<void> kept = AwaitTween(tween, &*host, &second, nullptr);
  dropped.Reset();  // its frame is gone: resuming it would touch freed memory
  host.Frames(4, kQuarter);
  EXPECT_FALSE(first.resumed);
  // Dropping one wait must leave the other wait on the same tween in place.
  EXPECT_TRUE(second.resumed);
}

TEST(WaitForCompletionTest, AResumedWaitMayDropAnotherThatIsDueInTheSameUpdate) {
  TestHost host;
  Counter counter;
  Resume later;
  Tw::Tween tween = Tw::To(counter.Get(), counter.Set(), 1.0f, 0.25f);
  Task<void> second;
  Tw::Tween dropper = Tw::To(counter.Get(), counter.Set(), 1.0f, 0.25f);
  // The first wait to resume drops the second, which is due in the same update.
  struct Dropper {
    // A static function has its parameters copied into the coroutine frame, while the captures of
    // a lambda would stay in the lambda object.
    static Task<void> Run(Tw::Tween t, Task<void>* victim) {
      co_await Tw::WaitForCompletion(t);
      victim->Reset();
    }
  };
  // Begun first, so it is resumed first. The victim is still empty here and is filled on the next
  // line, before a frame runs.
  Task<void> first = Dropper::Run(dropper, &second);
  second = AwaitTween(tween, &*host, &later, nullptr);
  host.Frame(kQuarter);
  EXPECT_TRUE(first.IsCompleted());
  EXPECT_FALSE(second.Valid());
  EXPECT_FALSE(later.resumed);
}

TEST(WaitForCompletionTest, WithoutATweenEngineTheWaitDoesNotSuspend) {
  Resume seen;
  // Null for host and counter makes AwaitTween record 0 and -1 where it would otherwise follow the
  // pointers.
  Task<void> task = AwaitTween(Tw::Tween(), nullptr, &seen, nullptr);
  // No host: nothing will ever update, so the wait is over at once (and logged).
  EXPECT_TRUE(task.IsCompleted());
}

}  // namespace
