/*
 * Checks the order, timing and lifetime of jobs posted to a WorkerThread. Jobs report into a
 * CompletionProbe, and the test thread waits for the expected number of reports before it compares
 * values. Where a job must be dropped, it carries a shared token whose use count tells whether the
 * job still exists.
 */
#include "platform/worker_thread.h"

#include "tests/platform/completion_probe.h"
#include "tests/support/capture_log.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <thread>

namespace {

using Platform::WorkerThread;
using PlatformTests::CompletionProbe;

TEST(WorkerThreadTest, JobsDueTogetherRunInPostingOrderOnTheWorker) {
  WorkerThread worker("test");
  CompletionProbe<int> probe;
  for (int i = 0; i < 50; ++i) worker.Post([&probe, i] { probe.Add(i); });
  ASSERT_TRUE(probe.WaitFor(50));
  std::vector<int> expected(50);
  for (int i = 0; i < 50; ++i) expected[static_cast<std::size_t>(i)] = i;
  EXPECT_EQ(probe.Values(), expected);
  for (const auto& thread : probe.Threads()) EXPECT_EQ(thread, worker.Id());
}

TEST(WorkerThreadTest, LaterDueJobWaitsForItsTime) {
  WorkerThread worker("test");
  CompletionProbe<int> probe;
  // The delayed job is posted first, so running by posting order alone would give 2, 1.
  worker.Post([&probe] { probe.Add(2); }, std::chrono::milliseconds(300));
  worker.Post([&probe] { probe.Add(1); });
  ASSERT_TRUE(probe.WaitFor(2));
  EXPECT_EQ(probe.Values(), (std::vector<int>{1, 2}));
}

TEST(WorkerThreadTest, AFailingJobIsLoggedAndTheNextStillRuns) {
  TestSupport::CaptureLog log;
  WorkerThread worker("failing");
  CompletionProbe<int> probe;
  // An exception that left the thread's function would end the whole process, so the worker has to
  // catch it around each job.
  worker.Post([] { throw std::runtime_error("job broke"); });
  worker.Post([&probe] { probe.Add(1); });
  // The jobs run in order on one thread, so once the second has reported, the first has already
  // failed and been logged.
  ASSERT_TRUE(probe.WaitFor(1));
  EXPECT_TRUE(log.Contains("job broke", Engine::LogLevel::Error));
}

TEST(WorkerThreadTest, DestructionDropsJobsNotYetDueWithoutWaitingForThem) {
  CompletionProbe<int> probe;
  auto token = std::make_shared<int>(0);
  {
    WorkerThread worker("test");
    // The job's copy raises the token's count to 2. With a due time a minute away, a destructor
    // that waited for the job would be plainly noticed.
    worker.Post([&probe, token] { probe.Add(1); }, std::chrono::minutes(1));
  }
  EXPECT_EQ(probe.Count(), 0u);
  EXPECT_EQ(token.use_count(), 1);  // the dropped job was destroyed, not leaked
}

TEST(WorkerThreadTest, OwnerMayBeDestroyedFromOneOfItsJobs) {
  auto worker = std::make_unique<WorkerThread>("test");
  CompletionProbe<bool> probe;
  WorkerThread* raw = worker.get();
  // The destructor runs on the worker's own thread here, so it cannot join that thread. The job
  // still uses its captures after the reset, so the running job must outlive the WorkerThread
  // object.
  raw->Post([&worker, &probe] {
    worker.reset();
    probe.Add(true);
  });
  ASSERT_TRUE(probe.WaitFor(1));
  EXPECT_EQ(worker, nullptr);
}


// Jobs posted just as the worker finishes one keep their due times and posting order.
TEST(WorkerThreadTest, JobsPostedRightAfterAJobEndsKeepTheirDueTimesAndOrder) {
  WorkerThread worker("test");
  CompletionProbe<int> probe;
  worker.Post([&probe] { probe.Add(0); });
  ASSERT_TRUE(probe.WaitFor(1));
  // Posted before the two immediate jobs but due 200 ms later, so it must come out last: 0, 1, 2,
  // 3.
  worker.Post([&probe] { probe.Add(3); }, std::chrono::milliseconds(200));
  worker.Post([&probe] { probe.Add(1); });
  worker.Post([&probe] { probe.Add(2); });
  ASSERT_TRUE(probe.WaitFor(4));
  EXPECT_EQ(probe.Values(), (std::vector<int>{0, 1, 2, 3}));
}

TEST(WorkerThreadTest, ARequestedStopDropsQueuedJobsAndRefusesNewOnesBeforeDestruction) {
  WorkerThread worker("test");
  CompletionProbe<int> probe;
  auto token = std::make_shared<int>(0);
  worker.Post([&probe, token] { probe.Add(1); }, std::chrono::minutes(1));
  EXPECT_FALSE(worker.Stopping());
  // Most likely the worker is waiting for the job's time by now; the stop frees the job under it.
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  // The count is 2 before this call and must be 1 right after it, so the queue is emptied by the
  // request itself and not later by the destructor.
  worker.RequestStop();
  EXPECT_TRUE(worker.Stopping());
  EXPECT_EQ(token.use_count(), 1) << "the queued job was destroyed at the request";
  // The temporary job and its token copy are gone when the statement ends, unless the worker kept
  // them.
  worker.Post([&probe, token] { probe.Add(2); });
  EXPECT_EQ(token.use_count(), 1) << "a job posted after the request is not kept";
  EXPECT_EQ(probe.Count(), 0u);
}

}  // namespace
