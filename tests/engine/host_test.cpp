/*
 * Drives a host frame by frame and checks what a frame does in which order, how its clocks
 * advance, and how the action queue behaves across threads. Other threads only post to the queue;
 * the posted actions run on the main thread when a frame drains it. The waiting tests let a second
 * thread post while the main thread sleeps, first with the queue's own wait and then with an
 * installed IdleWaiter. The last tests cover running up to a condition or time limit, and teardown
 * with tasks still waiting.
 */
#include "engine/awaiters.h"
#include "engine/host.h"
#include "tests/support/capture_log.h"
#include "tests/support/test_host.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using Engine::Task;
using Trace = std::vector<std::string>;
using TestSupport::TestHost;

// Asks for its own node's destruction during the update, so that one frame shows both hooks and
// the destroy hook can be seen to follow the update.
class UpdateProbe : public Engine::Component {
 public:
  explicit UpdateProbe(Trace* t) : trace_(t) {}

 protected:
  void Update() override {
    trace_->push_back("update");
    Engine::Destroy(GetNode());
  }
  void OnDestroy() override { trace_->push_back("destroy"); }

 private:
  Trace* trace_;
};

// Runs up to the co_await as soon as it is called; the push happens when the next frame resumes
// it.
Task<void> ResumeProbe(Trace* trace) {
  co_await Engine::NextFrame();
  trace->push_back("task");
}

TEST(HostTest, FrameRunsItsStartQueueTasksStagesUpdatesDestructionAndEndInOrder) {
  Trace trace;
  TestHost host;
  host->Queue().Post([&trace] { trace.push_back("queue"); });
  Task<void> task = ResumeProbe(&trace);
  auto stage = host->AddFrameStage([&trace](double, double) { trace.push_back("stage"); });
  host->CreateNode("probe")->AddComponent<UpdateProbe>(&trace);
  // Subscribed after the queue post, the task and the stage, yet expected first: the trace follows
  // the order of the frame, not the order of registration.
  auto start = host->OnFrameStart().Subscribe([&trace] { trace.push_back("start"); });
  auto end = host->OnFrameEnd().Subscribe([&trace] { trace.push_back("end"); });
  host.Frame();
  EXPECT_EQ(trace, (Trace{"start", "queue", "task", "stage", "update", "destroy", "end"}));
}

TEST(HostTest, ClocksFrameCounterAndTimeScale) {
  TestHost host;
  host.Frame(0.5);
  // The second frame adds 0.25 to the real time, 0.5 + 0.25 = 0.75, but 0.25 * 0 = 0 to the scaled
  // time, which stays at 0.5.
  host->SetTimeScale(0);
  host.Frame(0.25);
  EXPECT_DOUBLE_EQ(host->RealTime(), 0.75);
  EXPECT_DOUBLE_EQ(host->Time(), 0.5);
  EXPECT_DOUBLE_EQ(host->DeltaTime(), 0.0);
  EXPECT_DOUBLE_EQ(host->UnscaledDeltaTime(), 0.25);
  EXPECT_EQ(host->FrameCount(), 2u);
}

TEST(HostTest, QueueActionsPostedDuringTheDrainRunInTheSameDrainAndFailuresAreContained) {
  TestSupport::CaptureLog log;
  TestHost host;
  Trace trace;
  auto& queue = host->Queue();
  queue.Post([&] {
    trace.push_back("first");
    // Goes to the back of the queue, behind the two actions posted below, and still runs within
    // the same frame.
    queue.Post([&] { trace.push_back("posted during drain"); });
  });
  queue.Post([] { throw std::runtime_error("bad action"); });
  queue.Post([&] { trace.push_back("after failure"); });
  host.Frame();
  EXPECT_EQ(trace, (Trace{"first", "after failure", "posted during drain"}));
  EXPECT_TRUE(log.Contains("bad action", Engine::LogLevel::Error));
}

TEST(HostTest, QueueTakesActionsFromOtherThreadsInOrder) {
  TestHost host;
  std::vector<int> seen;
  std::thread producer([&host, &seen] {
    for (int i = 0; i < 100; ++i) host->Queue().Post([&seen, i] { seen.push_back(i); });
  });
  // Joining first means that all 100 actions are queued before the one frame that must run them.
  producer.join();
  host.Frame();
  ASSERT_EQ(seen.size(), 100u);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(seen[static_cast<std::size_t>(i)], i);
}

TEST(HostTest, QueueWaitEndsWhenAnotherThreadPostsOrWhenTheLimitPasses) {
  TestHost host;
  auto& queue = host->Queue();
  EXPECT_FALSE(queue.WaitForAction(std::chrono::milliseconds(20))) << "nothing was posted";
  std::atomic<bool> waiting{false};
  bool ran = false;
  std::thread producer([&] {
    while (!waiting) std::this_thread::yield();
    // Gives the main thread time to fall asleep in WaitForAction after it has raised the flag, so
    // that the post has a wait to end.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    queue.Post([&ran] { ran = true; });
  });
  waiting = true;
  // A limit far longer than the producer takes: the post ends the wait, not the limit.
  const auto start = std::chrono::steady_clock::now();
  EXPECT_TRUE(queue.WaitForAction(std::chrono::seconds(10)));
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  producer.join();
  EXPECT_FALSE(ran) << "waiting runs nothing";
  // With a limit of zero the call is a plain check for queued actions. It gives true here and
  // false after the frame has drained the queue.
  EXPECT_TRUE(queue.WaitForAction(std::chrono::microseconds(0))) << "an action is already queued";
  host.Frame();
  EXPECT_TRUE(ran);
  EXPECT_FALSE(queue.WaitForAction(std::chrono::microseconds(0)));
}

// An idle waiter that sleeps on a condition variable of its own, as a socket poll would, and
// counts its waits and wake-ups.
class SleepingWaiter final : public Engine::IdleWaiter {
 public:
  // The flag keeps a Wake that comes before the wait from being lost: the predicate is then true
  // at once and the call returns without sleeping. It also filters out spurious wake-ups. Clearing
  // it under the lock makes several earlier wakes end just one wait.
  void Wait(std::chrono::microseconds limit) override {
    std::unique_lock lock(mutex_);
    ++waits_;
    woken_.wait_for(lock, limit, [this] { return wakePending_; });
    wakePending_ = false;
  }
  // The flag is set under the mutex, so a waiter cannot miss it between testing the predicate and
  // falling asleep. The notification comes after the unlock, so the woken thread need not block on
  // the mutex again.
  void Wake() override {
    {
      std::lock_guard lock(mutex_);
      wakePending_ = true;
      ++wakes_;
    }
    woken_.notify_all();
  }
  // Locked because Wake changes the counters from posting threads.
  int Waits() {
    std::lock_guard lock(mutex_);
    return waits_;
  }
  int Wakes() {
    std::lock_guard lock(mutex_);
    return wakes_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable woken_;
  bool wakePending_ = false;
  int waits_ = 0;
  int wakes_ = 0;
};

TEST(HostTest, TheQueuesWaitsSleepInTheIdleWaiterAndPostsWakeIt) {
  TestHost host;
  auto& queue = host->Queue();
  SleepingWaiter waiter;
  ASSERT_TRUE(queue.SetIdleWaiter(&waiter));
  SleepingWaiter other;
  EXPECT_FALSE(queue.SetIdleWaiter(&other)) << "one waiter at a time";

  EXPECT_FALSE(queue.WaitForAction(std::chrono::milliseconds(20)));
  EXPECT_GE(waiter.Waits(), 1) << "the wait slept in the waiter";
  EXPECT_EQ(other.Waits(), 0);

  std::thread producer([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    queue.Post([] {});
  });
  const auto start = std::chrono::steady_clock::now();
  EXPECT_TRUE(queue.WaitForAction(std::chrono::seconds(10)));
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5)) << "the post woke the waiter";
  producer.join();
  // Exactly one: the producer's post. The earlier wait ran into its limit without a wake.
  EXPECT_EQ(waiter.Wakes(), 1);

  // A frame's rest lasts its whole time even with an action queued: the action waits for the drain.
  const auto resting = std::chrono::steady_clock::now();
  // The producer's action is still queued, because WaitForAction only reports it and leaves
  // running it to the frame.
  queue.Sleep(std::chrono::milliseconds(30));
  EXPECT_GE(std::chrono::steady_clock::now() - resting, std::chrono::milliseconds(30));
  EXPECT_FALSE(queue.Empty());
  host.Frame();

  // Joins before it returns, so the post and any wake it causes are over when the count is read.
  const auto postFromAnotherThread = [&queue] { std::thread([&queue] { queue.Post([] {}); }).join(); };
  queue.Post([] {});
  EXPECT_EQ(waiter.Wakes(), 1) << "the main thread's own post wakes nothing: it is not asleep";
  queue.ClearIdleWaiter(&other);  // not the one set: changes nothing
  postFromAnotherThread();
  EXPECT_EQ(waiter.Wakes(), 2);
  queue.ClearIdleWaiter(&waiter);
  postFromAnotherThread();
  EXPECT_EQ(waiter.Wakes(), 2) << "a cleared waiter is never called again";
  EXPECT_TRUE(queue.SetIdleWaiter(&other));
  // The locals are destroyed before the host, so a waiter left installed would leave the queue
  // with a dangling pointer during teardown.
  queue.ClearIdleWaiter(&other);
}

TEST(HostTest, RunUntilStopsAtTheConditionOrTheLimit) {
  TestHost host;
  // The first run takes 10 frames of 1/60 second. The second limit counts from its own call, so
  // the clock ends near 10/60 + 1, about 1.17 seconds, give or take one frame.
  EXPECT_TRUE(host->RunUntil([&] { return host->FrameCount() >= 10; }, 5.0));
  EXPECT_EQ(host->FrameCount(), 10u);
  EXPECT_FALSE(host->RunUntil([] { return false; }, 1.0));
  EXPECT_NEAR(host->RealTime(), 10.0 / 60.0 + 1.0, 1.0 / 60.0);
}

TEST(HostTest, TeardownRunsDestroyHooksAndDropsTasks) {
  Trace trace;
  int resumed = 0;
  {
    TestHost host;
    class Dying : public Engine::Component {
     public:
      explicit Dying(Trace* t) : trace_(t) {}

     protected:
      void OnDestroy() override { trace_->push_back("destroyed"); }

     private:
      Trace* trace_;
    };
    Engine::Node* node = host->CreateNode("n");
    node->AddComponent<Dying>(&trace);
    // The counter is passed as an argument because parameters are copied into the coroutine's
    // frame, while captures would stay in the lambda object.
    auto forever = [](int* r) -> Task<void> {
      for (;;) {
        co_await Engine::WaitSeconds(0.1);
        ++*r;
      }
    };
    // One task belongs to the node, the other to no node. No frame runs before the host goes, so
    // neither wait ends, and teardown must drop both without resuming them.
    node->StartTask(forever(&resumed));
    Engine::Spawn(forever(&resumed));
  }
  EXPECT_EQ(trace, (Trace{"destroyed"}));
  EXPECT_EQ(resumed, 0);
}

}  // namespace
