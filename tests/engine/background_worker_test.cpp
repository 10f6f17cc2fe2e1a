/*
 * Checks that the worker runs posted jobs one after another away from the posting thread, that a
 * throwing job costs only itself, and that destruction finishes the running job and discards the
 * one still waiting. The jobs write to locals of the test, so results are read once WaitUntilIdle
 * has returned or the worker is gone.
 */
#include "engine/background_worker.h"

#include "tests/support/capture_log.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

TEST(BackgroundWorkerTest, RunsJobsInOrderOffTheCallersThreadAndSurvivesAFailingOne) {
  TestSupport::CaptureLog log;
  Engine::BackgroundWorker worker("test jobs");
  std::mutex mutex;
  std::vector<int> order;
  std::vector<std::thread::id> threads;
  for (int i = 0; i < 5; ++i) {
    worker.Post([i, &mutex, &order, &threads] {
      // Thrown before the lock and the pushes, so 2 is missing from the expected order 0, 1, 3, 4.
      if (i == 2) throw std::runtime_error("job two breaks");
      std::lock_guard lock(mutex);
      order.push_back(i);
      threads.push_back(std::this_thread::get_id());
    });
  }
  worker.WaitUntilIdle();
  std::lock_guard lock(mutex);
  EXPECT_EQ(order, (std::vector<int>{0, 1, 3, 4}));
  for (const std::thread::id id : threads) EXPECT_NE(id, std::this_thread::get_id());
  EXPECT_TRUE(log.Contains("job two breaks", Engine::LogLevel::Error));
}

TEST(BackgroundWorkerTest, DestructionWaitsForTheRunningJobAndDropsTheRest) {
  std::promise<void> started;
  std::promise<void> gate;
  std::shared_future<void> open = gate.get_future().share();
  std::atomic<int> ran{0};
  std::thread releaser;
  {
    Engine::BackgroundWorker worker("test jobs");
    worker.Post([&started, open, &ran] {
      started.set_value();
      open.wait();
      ++ran;
    });
    worker.Post([&ran] { ran += 10; });
    // Without this wait the worker could be destroyed before the first job starts, and ran would
    // stay 0.
    started.get_future().wait();
    // The running job ends only once the destruction below has dropped the queue.
    releaser = std::thread([&gate] {
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      gate.set_value();
    });
  }
  releaser.join();
  // Had the second job run as well, this would be 11.
  EXPECT_EQ(ran.load(), 1);
}

}  // namespace
