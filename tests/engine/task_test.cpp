/*
 * Drives coroutine tasks on a host whose frames are run by hand, to pin down when a task runs,
 * suspends, resumes, fails or is dropped. A task runs inside the call that creates it until an
 * await has to wait; after that, host.Frame, Frames and Advance move it on. Coroutine lambdas get
 * their state through pointer parameters, because parameters are copied into the coroutine frame
 * while captures stay in the lambda object. The host is made before the tasks that wait on it, so
 * those held in locals are destroyed first.
 */
#include "engine/awaiters.h"
#include "engine/host.h"
#include "engine/task.h"
#include "engine/task_scope.h"
#include "tests/support/capture_log.h"
#include "tests/support/test_host.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Engine::Task;
using TestSupport::TestHost;

Task<int> Immediate(int value) { co_return value; }

// The trace shows which part of the body has run, and it must outlive the task. With zero frames
// the loop is skipped and the task finishes within the call.
Task<int> AfterFrames(int frames, int value, std::vector<std::string>* trace) {
  trace->push_back("start");
  for (int i = 0; i < frames; ++i) co_await Engine::NextFrame();
  trace->push_back("end");
  co_return value;
}

Task<void> Throws() {
  co_await Engine::NextFrame();
  throw std::runtime_error("boom");
}

// Nothing in here waits for a frame, so the task below has finished by the time it is awaited.
// Chain(2) gets 1 from Chain(1), which got 0 from Chain(0).
Task<int> Chain(int depth) {
  if (depth == 0) co_return 0;
  const int below = co_await Chain(depth - 1);
  co_return below + 1;
}

TEST(TaskTest, RunsEagerlyUpToItsFirstSuspension) {
  TestHost host;
  std::vector<std::string> trace;
  Task<int> task = AfterFrames(1, 7, &trace);
  EXPECT_EQ(trace, std::vector<std::string>{"start"});
  EXPECT_FALSE(task.IsCompleted());
  host.Frame();
  EXPECT_TRUE(task.IsCompleted());
  EXPECT_EQ(task.Get(), 7);
}

TEST(TaskTest, AwaitingAFinishedTaskDoesNotSuspend) {
  TestHost host;
  auto outer = []() -> Task<int> {
    Task<int> inner = Immediate(3);
    const int v = co_await inner;
    co_return v * 2;
  };
  Task<int> task = outer();
  // No frame has been run, so a completed outer task shows that the await went straight on.
  EXPECT_TRUE(task.IsCompleted());
  EXPECT_EQ(task.Get(), 6);
}

TEST(TaskTest, ExceptionTravelsToTheAwaiter) {
  TestHost host;
  auto outer = []() -> Task<std::string> {
    try {
      co_await Throws();
    } catch (const std::runtime_error& e) {
      co_return std::string("caught ") + e.what();
    }
    // Reached only if the await swallowed the exception.
    co_return std::string("missed");
  };
  Task<std::string> task = outer();
  // Throws waits one frame first, so the exception is raised while the host runs this frame. It
  // has to surface at the await in outer and not out of Frame.
  host.Frame();
  ASSERT_TRUE(task.IsCompleted());
  EXPECT_EQ(task.Get(), "caught boom");
}

TEST(TaskTest, LongSynchronousChainsDoNotOverflow) {
  TestHost host;
  // All 20001 coroutines are alive at once before depth 0 returns, and the results then pass back
  // up without a single frame being run.
  Task<int> task = Chain(20000);
  ASSERT_TRUE(task.IsCompleted());
  EXPECT_EQ(task.Get(), 20000);
}

TEST(TaskTest, SpawnedFailureIsLoggedNotFatal) {
  TestSupport::CaptureLog log;
  TestHost host;
  Engine::Spawn(Throws());
  // Nobody here holds the task after Spawn; the host's scope counts it until it ends, and ending
  // by an exception counts too.
  EXPECT_EQ(host->Tasks().Count(), 1u);
  host.Frame();
  EXPECT_EQ(host->Tasks().Count(), 0u);
  EXPECT_TRUE(log.Contains("boom", Engine::LogLevel::Error));
}

TEST(TaskTest, SpawnedSynchronousFailureIsLogged) {
  TestSupport::CaptureLog log;
  TestHost host;
  auto failNow = []() -> Task<void> {
    throw std::runtime_error("at once");
    // Never reached, but needed: a body is a coroutine only if it contains a co_ keyword. Without
    // it the exception would leave failNow() itself, before Spawn had a task to watch.
    co_return;
  };
  Engine::Spawn(failNow());
  EXPECT_TRUE(log.Contains("at once", Engine::LogLevel::Error));
}

TEST(TaskTest, DroppedTaskNeverResumesAndCancelsItsWait) {
  TestHost host;
  bool resumed = false;
  auto waiter = [](bool* flag) -> Task<void> {
    co_await Engine::WaitSeconds(1.0);
    *flag = true;
  };
  {
    // The inner block ends the task's life before time moves on. Its destruction must also take
    // the timer off the scheduler, hence the count going from 1 to 0.
    Task<void> task = waiter(&resumed);
    EXPECT_EQ(host->GetScheduler().PendingCount(), 1u);
  }
  EXPECT_EQ(host->GetScheduler().PendingCount(), 0u);
  host.Advance(2.0);
  EXPECT_FALSE(resumed);
}

TEST(TaskTest, DroppedAwaiterIsNotResumedWhenTheAwaitedTaskFinishes) {
  TestHost host;
  std::vector<std::string> trace;
  Task<int> shared = AfterFrames(2, 1, &trace);
  bool outerResumed = false;
  auto outer = [](Task<int>* inner, bool* flag) -> Task<void> {
    co_await *inner;
    *flag = true;
  };
  {
    // Destroyed while it waits on shared. The shared task must forget this waiter, or finishing on
    // the second frame would resume a coroutine that no longer exists.
    Task<void> dropped = outer(&shared, &outerResumed);
  }
  host.Frames(3);
  EXPECT_TRUE(shared.IsCompleted());
  EXPECT_FALSE(outerResumed);
}

struct WaitCase {
  const char* name;
  double timeScale;
  bool scaled;
  bool expectFired;
};

class WaitKindTest : public ::testing::TestWithParam<WaitCase> {};

// Both kinds wait half a second and the host advances a full one. At time scale 0 no scaled time
// passes, so WaitSeconds stays pending, while DelayMs follows real time and fires.
TEST_P(WaitKindTest, ScaledWaitsStopWithTheTimeScaleRealWaitsDoNot) {
  const WaitCase& c = GetParam();
  TestHost host;
  host->SetTimeScale(c.timeScale);
  bool fired = false;
  auto waiter = [](bool scaled, bool* flag) -> Task<void> {
    if (scaled) {
      co_await Engine::WaitSeconds(0.5);
    } else {
      co_await Engine::DelayMs(500);
    }
    *flag = true;
  };
  Task<void> task = waiter(c.scaled, &fired);
  host.Advance(1.0);
  EXPECT_EQ(fired, c.expectFired) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Kinds, WaitKindTest,
                         ::testing::Values(WaitCase{"scaled, running", 1.0, true, true},
                                           WaitCase{"scaled, paused", 0.0, true, false},
                                           WaitCase{"real, paused", 0.0, false, true},
                                           WaitCase{"real, running", 1.0, false, true}));

TEST(TaskTest, TimedWaitFiresOnTheFirstFrameAtOrAfterItsDueTime) {
  TestHost host;
  bool fired = false;
  auto waiter = [](bool* flag) -> Task<void> {
    co_await Engine::WaitSeconds(0.1);
    *flag = true;
  };
  // Frames last 1/60 s by default: five fall short of 0.1 s and the sixth reaches it. Being just
  // due is enough to fire.
  Task<void> task = waiter(&fired);
  host.Frames(5);  // 0.0833 s
  EXPECT_FALSE(fired);
  host.Frames(1);  // 0.1 s
  EXPECT_TRUE(fired);
}

TEST(TaskTest, ZeroWaitResumesOnTheNextFrame) {
  TestHost host;
  int step = 0;
  auto waiter = [](int* s) -> Task<void> {
    *s = 1;
    // A zero wait still suspends until the next frame, and the NextFrame after it needs a frame of
    // its own. That is why step grows by one per Frame call.
    co_await Engine::WaitSeconds(0);
    *s = 2;
    co_await Engine::NextFrame();
    *s = 3;
  };
  Task<void> task = waiter(&step);
  EXPECT_EQ(step, 1);
  host.Frame();
  EXPECT_EQ(step, 2);
  host.Frame();
  EXPECT_EQ(step, 3);
}

TEST(TaskTest, WaitUntilPollsOncePerFrameAndSkipsWhenAlreadyTrue) {
  TestHost host;
  int polls = 0;
  bool open = false;
  bool done = false;
  auto waiter = [](int* p, bool* o, bool* d) -> Task<void> {
    co_await Engine::WaitUntil([p, o] {
      ++*p;
      return *o;
    });
    *d = true;
  };
  Task<void> task = waiter(&polls, &open, &done);
  // The first poll happens inside the call, before anything suspends. Three frames then add one
  // each, which makes 4.
  EXPECT_EQ(polls, 1);
  host.Frames(3);
  EXPECT_EQ(polls, 4);
  EXPECT_FALSE(done);
  open = true;
  host.Frame();
  EXPECT_TRUE(done);

  bool immediate = false;
  auto already = [](bool* d) -> Task<void> {
    co_await Engine::WaitUntil([] { return true; });
    *d = true;
  };
  // A condition that holds at the first poll lets the task finish inside the call, without a
  // frame.
  Task<void> task2 = already(&immediate);
  EXPECT_TRUE(immediate);
}

TEST(TaskTest, WhenAllWaitsForEveryTaskAndPassesTheFirstFailure) {
  TestHost host;
  std::vector<std::string> trace;
  auto wrap = [](int frames, std::vector<std::string>* t) -> Task<void> { co_await AfterFrames(frames, 0, t); };
  Task<void> all = Engine::WhenAll(wrap(3, &trace), wrap(1, &trace));
  // After two frames the one-frame child is done and the three-frame child is not, so the combined
  // task must still be open.
  host.Frames(2);
  EXPECT_FALSE(all.IsCompleted());
  host.Frame();
  EXPECT_TRUE(all.IsCompleted());
  EXPECT_FALSE(all.IsFaulted());

  // Both children end on the first frame. The failure is kept in the combined task and thrown by
  // Get, not by the host's frames.
  Task<void> failing = Engine::WhenAll(wrap(1, &trace), Throws());
  host.Frames(2);
  ASSERT_TRUE(failing.IsCompleted());
  EXPECT_THROW(failing.Get(), std::runtime_error);
}

TEST(TaskTest, FixedStepWaitResumesWhenAFixedStepRuns) {
  TestHost host;
  host->SetFixedDeltaTime(0.05);
  int resumed = 0;
  auto waiter = [](int* r) -> Task<void> {
    co_await Engine::NextFixedStep();
    ++*r;
  };
  Task<void> task = waiter(&resumed);
  // Fixed steps are 0.05 s long: two frames add up to 0.04 s and run none, the third makes 0.06 s
  // and runs one.
  host.Frame(0.02);
  host.Frame(0.02);
  EXPECT_EQ(resumed, 0);
  host.Frame(0.02);
  EXPECT_EQ(resumed, 1);
}

}  // namespace

namespace {

TEST(TaskTest, FrameWaitMadeWhileTheQueueDrainsResumesNextFrame) {
  TestHost host;
  int resumed = 0;
  auto waiter = [](int* r, bool zeroWait) -> Task<void> {
    if (zeroWait) {
      co_await Engine::WaitSeconds(0);
    } else {
      co_await Engine::NextFrame();
    }
    ++*r;
  };
  // Holds the tasks outside the posted function, since a task dropped at its end would cancel its
  // wait.
  std::vector<Task<void>> tasks;
  // The posted function runs during the first frame, so both waits begin inside that frame.
  // Neither may be met by the frame it was made in, so the count is 0 after the first frame and 2
  // after the second.
  host->Queue().Post([&] {
    tasks.push_back(waiter(&resumed, false));
    tasks.push_back(waiter(&resumed, true));
  });
  host.Frame();
  EXPECT_EQ(resumed, 0);
  host.Frame();
  EXPECT_EQ(resumed, 2);
}

TEST(TaskTest, CancelledFarTimersDoNotPileUp) {
  TestHost host;
  auto waiter = []() -> Task<void> { co_await Engine::WaitSeconds(1e9); };
  // Waits this long do not fall due in the test, so dropped timers can leave the queue only by
  // being cleaned up. The pending count covers live waits alone, while the queue may still hold a
  // few cancelled entries, hence the bound of 64 rather than an exact number.
  for (int i = 0; i < 1000; ++i) {
    Task<void> dropped = waiter();
  }
  host.Frame();
  Task<void> kept = waiter();
  EXPECT_EQ(host->GetScheduler().PendingCount(), 1u);
  EXPECT_LT(host->GetScheduler().QueuedTimerCount(), 64u);
}

}  // namespace
