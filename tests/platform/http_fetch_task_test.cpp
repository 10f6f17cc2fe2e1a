/*
 * Fetches files from a loopback server on a worker thread and checks that an outcome carries
 * either the exact body or a failure text. The fixture's Fetch starts the task and runs host
 * frames until it completes, so each test reads as plain synchronous code. A null worker has to
 * end in a failure without a request.
 */
#include "platform/http_fetch_task.h"

#include "platform/worker_thread.h"
#include "tests/support/loopback_file_server.h"
#include "tests/support/test_host.h"
#include "tests/support/wall_clock_wait.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class FetchOnWorkerTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(files_.Start()); }

  Platform::HttpGetOutcome Fetch(Platform::WorkerThread* worker, const std::string& url, std::size_t maxBytes = 1024) {
    Platform::HttpGetRequest request;
    request.owner = "FetchOnWorkerTest";
    request.urlText = "a test file";
    request.maxBytes = maxBytes;
    auto task = Platform::FetchOnWorker(worker, url, request);
    EXPECT_TRUE(TestSupport::RunFramesUntil(host_, [&] { return task.IsCompleted(); }));
    // Get is called on a completed task only; if the wait gives up, the failed expectation is
    // recorded and an empty outcome goes back.
    return task.IsCompleted() ? task.Get() : Platform::HttpGetOutcome{};
  }

  TestSupport::LoopbackFileServer files_;
  TestSupport::TestHost host_;
  Platform::WorkerThread worker_{"fetch-test"};
};

TEST_F(FetchOnWorkerTest, TheBodyOrTheFailureTextArrives) {
  // The explicit length of 3 keeps the NUL byte; a bare literal would end after the "a".
  files_.Put("/a.bin", std::string("a\0b", 3));
  files_.Put("/big.bin", std::string(2048, 'x'));
  const Platform::HttpGetOutcome body = Fetch(&worker_, files_.BaseUrl() + "/a.bin");
  EXPECT_EQ(body.body, std::string("a\0b", 3));
  EXPECT_TRUE(body.failure.empty());

  // The 2048-byte file exceeds the 1024 bytes that Fetch allows by default, and the last text
  // repeats the urlText set there.
  const struct {
    std::string url;
    const char* why;
  } failures[] = {{files_.BaseUrl() + "/missing.bin", "404"},
                  {files_.BaseUrl() + "/big.bin", "too large"},
                  {"http://files.example/a.bin", "a test file is refused"}};
  for (const auto& failure : failures) {
    SCOPED_TRACE(failure.url);
    const Platform::HttpGetOutcome outcome = Fetch(&worker_, failure.url);
    EXPECT_FALSE(outcome.body.has_value());
    EXPECT_NE(outcome.failure.find(failure.why), std::string::npos) << outcome.failure;
  }
}

TEST_F(FetchOnWorkerTest, WithoutAWorkerItFailsAtOnce) {
  const Platform::HttpGetOutcome outcome = Fetch(nullptr, files_.BaseUrl() + "/a.bin");
  EXPECT_FALSE(outcome.body.has_value());
  EXPECT_FALSE(outcome.failure.empty());
  EXPECT_TRUE(files_.RequestedPaths().empty());
}

}  // namespace
