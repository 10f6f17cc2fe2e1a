/*
 * Checks a queue that other threads can add actions to and that a dispatcher component runs during
 * the host's frames. AddAction is static and works whether or not a dispatcher exists; Init puts
 * one in the scene, and from then on host.Frame() runs what is queued, on the thread that calls
 * it. Tests therefore finish adding and run a frame before they read the results. The queue is
 * separate from the dispatcher and outlives it.
 */
#include "game/util/thread_dispatcher.h"

#include "engine/host.h"
#include "engine/node.h"
#include "engine/scene_loader.h"
#include "tests/support/capture_log.h"
#include "tests/support/test_host.h"

#include <gtest/gtest.h>

#include <atomic>
#include <numeric>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

using FenraStudio::FenraLibs::Utilities::ThreadDispatcher;
using TestSupport::TestHost;

TEST(ThreadDispatcherTest, ActionsQueuedFromAnotherThreadBeforeItExistsRunOnItsFirstFrame) {
  TestHost host;
  std::vector<int> order;
  std::vector<std::thread::id> ranOn;
  std::thread producer([&order, &ranOn] {
    for (int i = 0; i < 50; ++i) {
      ThreadDispatcher::AddAction([&order, &ranOn, i] {
        order.push_back(i);
        ranOn.push_back(std::this_thread::get_id());
      });
    }
  });
  // Joining first puts all 50 actions in the queue before a frame runs, so the empty order below
  // shows that frames do not run them without a dispatcher.
  producer.join();
  host.Frames(2);
  EXPECT_TRUE(order.empty());

  ThreadDispatcher::Init();
  ASSERT_NE(ThreadDispatcher::Instance(), nullptr);
  EXPECT_EQ(host->Find("ThreadDispatcher")->GetComponent<ThreadDispatcher>(), ThreadDispatcher::Instance());
  EXPECT_TRUE(order.empty());
  host.Frame();
  std::vector<int> expected(50);
  std::iota(expected.begin(), expected.end(), 0);
  EXPECT_EQ(order, expected);
  // The test thread calls Frame, so its id is expected 50 times, not the producer's.
  EXPECT_EQ(ranOn, std::vector<std::thread::id>(50, std::this_thread::get_id()));
}

TEST(ThreadDispatcherTest, ActionsAddedDuringTheDrainRunInTheSameDrain) {
  TestHost host;
  ThreadDispatcher::Init();
  std::vector<std::string> order;
  ThreadDispatcher::AddAction([&order] {
    order.push_back("first");
    // Goes to the back of the queue while it is being drained, so it runs after second, yet before
    // the one frame ends.
    ThreadDispatcher::AddAction([&order] { order.push_back("added by first"); });
  });
  ThreadDispatcher::AddAction([&order] { order.push_back("second"); });
  host.Frame();
  EXPECT_EQ(order, (std::vector<std::string>{"first", "second", "added by first"}));
}

TEST(ThreadDispatcherTest, FailingActionIsLoggedAndTheRestStillRunInTheSameFrame) {
  TestSupport::CaptureLog log;
  TestHost host;
  ThreadDispatcher::Init();
  std::vector<std::string> order;
  ThreadDispatcher::AddAction([&order] { order.push_back("before"); });
  ThreadDispatcher::AddAction([] { throw std::runtime_error("boom"); });
  ThreadDispatcher::AddAction([&order] { order.push_back("after"); });
  host.Frame();
  EXPECT_EQ(order, (std::vector<std::string>{"before", "after"}));
  EXPECT_TRUE(log.Contains("ThreadDispatcher: an action failed: boom", Engine::LogLevel::Error));
}

TEST(ThreadDispatcherTest, DestroyedDispatcherLeavesTheQueueForTheNextOne) {
  TestHost host;
  ThreadDispatcher::Init();
  Engine::Destroy(host->Find("ThreadDispatcher"));
  host.Frame();
  EXPECT_EQ(ThreadDispatcher::Instance(), nullptr);
  bool ran = false;
  // Queued while no dispatcher exists; the next frame leaves it alone and the dispatcher made by
  // the later Init runs it.
  ThreadDispatcher::AddAction([&ran] { ran = true; });
  host.Frame();
  EXPECT_FALSE(ran);
  ThreadDispatcher::Init();
  host.Frame();
  EXPECT_TRUE(ran);
}

TEST(ThreadDispatcherTest, DispatcherSurvivesASceneLoadAndRunsActionsAddedAfterIt) {
  TestHost host;
  Engine::SceneLoader scenes(*host);
  scenes.Register("First", [](Engine::Host& h) { h.CreateNode("FirstScreen"); });
  scenes.Register("Second", [](Engine::Host& h) { h.CreateNode("SecondScreen"); });
  // Made before any scene is loaded, so it has to live through both the load of First and its
  // replacement by Second.
  ThreadDispatcher::Init();
  ASSERT_TRUE(scenes.LoadScene("First"));
  ThreadDispatcher* dispatcher = ThreadDispatcher::Instance();
  ASSERT_NE(scenes.LoadSceneAsync("Second"), nullptr);
  host.Frames(2);
  ASSERT_EQ(host->Find("FirstScreen"), nullptr);
  ASSERT_NE(host->Find("SecondScreen"), nullptr);

  EXPECT_EQ(ThreadDispatcher::Instance(), dispatcher);
  EXPECT_EQ(host->Find("ThreadDispatcher")->GetComponent<ThreadDispatcher>(), dispatcher);
  bool ran = false;
  std::thread producer([&ran] { ThreadDispatcher::AddAction([&ran] { ran = true; }); });
  producer.join();
  host.Frame();
  EXPECT_TRUE(ran);
}

TEST(ThreadDispatcherTest, ActionsFromManyThreadsRunOnceEachInTheOrderEachThreadAddedThem) {
  constexpr int kThreads = 4;
  constexpr int kPerThread = 500;
  TestHost host;
  ThreadDispatcher::Init();
  // Sized before the threads start and written only by the actions, which run on the test thread,
  // so it needs no lock.
  std::vector<std::vector<int>> seen(kThreads);
  std::atomic<int> finished{0};
  std::vector<std::thread> producers;
  for (int t = 0; t < kThreads; ++t) {
    producers.emplace_back([&seen, &finished, t] {
      for (int i = 0; i < kPerThread; ++i) {
        ThreadDispatcher::AddAction([&seen, t, i] { seen[static_cast<std::size_t>(t)].push_back(i); });
      }
      // Raised after the thread's last add: once the loop below sees 4, all 2000 actions are
      // queued or have run.
      ++finished;
    });
  }
  // Frames drain while the producers are still adding.
  while (finished.load() < kThreads) host.Frame();
  for (std::thread& producer : producers) producer.join();
  // Runs what was added after the last drain in the loop.
  host.Frame();
  std::vector<int> expected(kPerThread);
  std::iota(expected.begin(), expected.end(), 0);
  for (int t = 0; t < kThreads; ++t) EXPECT_EQ(seen[static_cast<std::size_t>(t)], expected) << "thread " << t;
}

}  // namespace
