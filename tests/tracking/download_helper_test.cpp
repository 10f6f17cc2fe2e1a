/*
 * Fetches files from a loopback server through the asynchronous download helper and checks the
 * bytes, the size cap and the logged errors. Download starts the task and runs host frames until
 * it completes, which lets each test treat it as a plain call. The server, host and log are made
 * afresh for every test.
 */
#include "tracking/utilities/download_helper.h"

#include "tests/support/capture_log.h"
#include "tests/support/loopback_file_server.h"
#include "tests/support/test_host.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

using FenraStudio::FenraTrackingSystem::InstallTracking::Utilities::DownloadHelper;
using Bytes = std::vector<std::uint8_t>;

class DownloadHelperTest : public ::testing::Test {
 protected:
  // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs against a server
  // that did not start.
  void SetUp() override { ASSERT_TRUE(files_.Start()); }

  std::optional<Bytes> Download(const std::string& url, std::size_t maxBytes = DownloadHelper::MaxDownloadBytes) {
    auto task = DownloadHelper::DownloadDataAsync(url, maxBytes);
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // The limit is real time on the steady clock, so a stalled download ends the loop after ten
    // seconds.
    while (!task.IsCompleted() && std::chrono::steady_clock::now() < giveUp) {
      host_.Frame();
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    EXPECT_TRUE(task.IsCompleted());
    return task.Get();
  }

  TestSupport::CaptureLog log_;
  TestSupport::TestHost host_;
  TestSupport::LoopbackFileServer files_;
};

TEST_F(DownloadHelperTest, ABodyArrivesByteForByteAndAnEmptyOneAsNoBytes) {
  // The length is given because the body contains a NUL, where a plain C string would end.
  const std::string body("\x89PNG\0\r\n", 7);
  files_.Put("/cross/json/image/icon.png", body);
  const auto bytes = Download(files_.BaseUrl() + "/cross/json/image/icon.png");
  ASSERT_TRUE(bytes.has_value());
  EXPECT_EQ(std::string(bytes->begin(), bytes->end()), body);

  files_.EmptyPath("/cross/json/empty.json");
  const auto empty = Download(files_.BaseUrl() + "/cross/json/empty.json");
  ASSERT_TRUE(empty.has_value());
  EXPECT_TRUE(empty->empty());
  EXPECT_TRUE(log_.Lines().empty());
}

TEST_F(DownloadHelperTest, FailuresGiveNothingAndAreLogged) {
  files_.Put("/big.bin", std::string(2048, 'x'));
  files_.FailPath("/broken.json", 503);
  struct Case {
    std::string url;
    std::size_t maxBytes;
    const char* why;
  };
  // The last two never reach the file server: plain http is refused for a host that is not
  // loopback, and ftp is refused even for one that is.
  const std::vector<Case> cases = {
      {files_.BaseUrl() + "/missing.json", DownloadHelper::MaxDownloadBytes, "HTTP status 404"},
      {files_.BaseUrl() + "/broken.json", DownloadHelper::MaxDownloadBytes, "HTTP status 503"},
      {files_.BaseUrl() + "/big.bin", 1024, "the answer is too large"},
      {"http://data.example/cross/json/list.json", DownloadHelper::MaxDownloadBytes, "refused"},
      {"ftp://127.0.0.1/list.json", DownloadHelper::MaxDownloadBytes, "refused"},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.url);
    log_.Clear();
    EXPECT_FALSE(Download(test.url, test.maxBytes).has_value());
    const auto lines = log_.Lines();
    // Fatal, because the lines below index the first entry.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].level, Engine::LogLevel::Error);
    // rfind with position 0 can match at the start alone, so this tests for a prefix.
    EXPECT_EQ(lines[0].message.rfind("DownloadDataAsync() --> ", 0), 0u) << lines[0].message;
    EXPECT_NE(lines[0].message.find(test.why), std::string::npos) << lines[0].message;
  }
  EXPECT_EQ(Download(files_.BaseUrl() + "/big.bin", 2048)->size(), 2048u) << "a file the size of the cap is taken";
}

}  // namespace
