#include "platform/worker_thread.h"

#include "tests/platform/completion_probe.h"
#include "tests/support/capture_log.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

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
  worker.Post([&probe] { probe.Add(2); }, std::chrono::milliseconds(300));
  worker.Post([&probe] { probe.Add(1); });
  ASSERT_TRUE(probe.WaitFor(2));
  EXPECT_EQ(probe.Values(), (std::vector<int>{1, 2}));
}

TEST(WorkerThreadTest, AFailingJobIsLoggedAndTheNextStillRuns) {
  TestSupport::CaptureLog log;
  WorkerThread worker("failing");
  CompletionProbe<int> probe;
  worker.Post([] { throw std::runtime_error("job broke"); });
  worker.Post([&probe] { probe.Add(1); });
  ASSERT_TRUE(probe.WaitFor(1));
  EXPECT_TRUE(log.Contains("job broke", Engine::LogLevel::Error));
}

TEST(WorkerThreadTest, DestructionDropsJobsNotYetDueWithoutWaitingForThem) {
  CompletionProbe<int> probe;
  auto token = std::make_shared<int>(0);
  {
    WorkerThread worker("test");
    worker.Post([&probe, token] { probe.Add(1); }, std::chrono::minutes(1));
  }
  EXPECT_EQ(probe.Count(), 0u);
  EXPECT_EQ(token.use_count(), 1);  // the dropped job was destroyed, not leaked
}

TEST(WorkerThreadTest, OwnerMayBeDestroyedFromOneOfItsJobs) {
  auto worker = std::make_unique<WorkerThread>("test");
  CompletionProbe<bool> probe;
  WorkerThread* raw = worker.get();
  raw->Post([&worker, &probe] {
    worker.reset();
    probe.Add(true);
  });
  ASSERT_TRUE(probe.WaitFor(1));
  EXPECT_EQ(worker, nullptr);
}


// A worker that lingers after each job keeps due times and posting order for jobs posted while it
// lingers.
class LingeringWorkerTest : public ::testing::TestWithParam<int> {};

TEST_P(LingeringWorkerTest, JobsPostedWhileLingeringKeepTheirDueTimesAndOrder) {
  WorkerThread worker("lingering", std::chrono::microseconds(GetParam()));
  CompletionProbe<int> probe;
  worker.Post([&probe] { probe.Add(0); });
  ASSERT_TRUE(probe.WaitFor(1));
  // Posted right after the first job ended: the worker is most likely still lingering.
  worker.Post([&probe] { probe.Add(3); }, std::chrono::milliseconds(200));
  worker.Post([&probe] { probe.Add(1); });
  worker.Post([&probe] { probe.Add(2); });
  ASSERT_TRUE(probe.WaitFor(4));
  EXPECT_EQ(probe.Values(), (std::vector<int>{0, 1, 2, 3}));
}

INSTANTIATE_TEST_SUITE_P(Lingers, LingeringWorkerTest, ::testing::Values(0, 500, 20000));

}  // namespace
