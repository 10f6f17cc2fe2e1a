/*
 * Checks a small HTTP server that answers loopback requests from files put into it by path. Each
 * test talks to it over a real socket with an httplib client and compares what comes back. Path
 * faults, an answer delay and a request log work on top of the stored files; the tests check that
 * faults can be cleared, that the log can be read during a download, and that the files survive a
 * stop and restart.
 */
#include "tests/support/loopback_file_server.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

using Server = TestSupport::LoopbackFileServer;
using namespace std::chrono_literals;
using namespace std::string_literals;

struct Reply {
  int status = 0;  // 0: no answer came
  std::string body;
  std::string contentType;
};

class LoopbackFileServerTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(server_.Start()); }

  Reply Get(const std::string& target) const {
    httplib::Client client("127.0.0.1", server_.Port());
    // Bounds the wait for an answer that never comes; Get then returns status 0.
    client.set_read_timeout(10, 0);
    const httplib::Result result = client.Get(target);
    Reply reply;
    if (!result) return reply;
    reply.status = result->status;
    reply.body = result->body;
    reply.contentType = result->get_header_value("Content-Type");
    return reply;
  }

  Server server_;
};

TEST_F(LoopbackFileServerTest, FilesAreServedByteForByteUnderTheirPath) {
  // The s suffix makes a std::string that keeps the embedded NUL bytes; a const char* would be cut
  // at the first.
  const std::string binary = "\x89PNG\r\n\x1a\n\0\0\0\rIHDR\xff\x00\x01"s;
  ASSERT_EQ(binary.size(), 19u);  // NUL bytes included
  // Every byte value, more than one read or write takes.
  std::string large(300'000, '\0');
  // 31 is odd, so i * 31 % 256 runs through all 256 byte values in each block of 256: 0, 31, 62
  // and so on, with index 9 giving 279 - 256 = 23.
  for (std::size_t i = 0; i < large.size(); ++i) large[i] = static_cast<char>(i * 31 % 256);
  struct Case {
    const char* path;
    std::string bytes;
    const char* contentType;
  };
  const Case cases[] = {
      {"/cross/json/version_tracker_app_10_platform_10_lng_10.json", R"({"Version":"7"})", "application/json"},
      {"/cross/images/icon_1.png", binary, "application/octet-stream"},
      {"/cross/videos/empty.mp4", "", "application/octet-stream"},
      {"/cross/videos/promo.mp4", large, "application/octet-stream"},
  };
  for (const auto& c : cases) server_.Put(c.path, c.bytes);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    const Reply reply = Get(c.path);
    EXPECT_EQ(reply.status, 200);
    EXPECT_EQ(reply.body, c.bytes);
    EXPECT_EQ(reply.contentType, c.contentType);
  }
  EXPECT_EQ(server_.BaseUrl(), "http://127.0.0.1:" + std::to_string(server_.Port()));

  // A query is not part of the path.
  EXPECT_EQ(Get("/cross/json/version_tracker_app_10_platform_10_lng_10.json?t=1").body, R"({"Version":"7"})");
  // Paths match by exact letter case, and a directory prefix is no file.
  EXPECT_EQ(Get("/cross/json/VERSION_tracker_app_10_platform_10_lng_10.json").status, 404);
  EXPECT_EQ(Get("/cross/json/").status, 404);

  server_.Put("/cross/videos/empty.mp4", "replaced");
  EXPECT_EQ(Get("/cross/videos/empty.mp4").body, "replaced");
  server_.Remove("/cross/videos/empty.mp4");
  EXPECT_EQ(Get("/cross/videos/empty.mp4").status, 404);
  EXPECT_EQ(Get("/cross/images/icon_1.png").body, binary);
  server_.Clear();
  EXPECT_EQ(Get("/cross/images/icon_1.png").status, 404);
}

TEST_F(LoopbackFileServerTest, APathFaultAnswersForThatPathUntilCleared) {
  struct Case {
    const char* name;
    std::function<void(Server&, const std::string&)> inject;
    int status;
    bool emptyBody;
  };
  // Where emptyBody is false the error answer must have a body; the empty fault differs from the
  // others in that its status is still 200.
  const Case cases[] = {
      {"server error", [](Server& s, const std::string& p) { s.FailPath(p, 500); }, 500, false},
      {"not found over a file", [](Server& s, const std::string& p) { s.FailPath(p, 404); }, 404, false},
      {"forbidden", [](Server& s, const std::string& p) { s.FailPath(p, 403); }, 403, false},
      {"empty", [](Server& s, const std::string& p) { s.EmptyPath(p); }, 200, true},
  };
  const std::string path = "/cross/json/apps.json";
  server_.Put(path, R"({"RecommendedApps":[]})");
  server_.Put("/cross/json/other.json", "{}");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    c.inject(server_, path);
    c.inject(server_, "/cross/json/unknown.json");
    // Asked twice, because a fault that went away after one answer would pass the first time.
    for (int i = 0; i < 2; ++i) {
      const Reply reply = Get(path);
      EXPECT_EQ(reply.status, c.status);
      EXPECT_EQ(reply.body.empty(), c.emptyBody) << reply.body;
    }
    EXPECT_EQ(Get("/cross/json/unknown.json").status, c.status);  // a fault needs no file
    EXPECT_EQ(Get("/cross/json/other.json").body, "{}");
    server_.ClearPathFaults();
    EXPECT_EQ(Get(path).body, R"({"RecommendedApps":[]})");
    EXPECT_EQ(Get("/cross/json/unknown.json").status, 404);
  }
}

TEST_F(LoopbackFileServerTest, TheLogListsEveryRequestedPathInOrderAndCanBeReadDuringADownload) {
  server_.Put("/a.json", "{}");
  Get("/a.json");
  // Logged as "/b c.png": the escape is decoded and the query dropped. No such file was put, so
  // requests without a file are listed too.
  Get("/b%20c.png?size=2");
  Get("/a.json");
  EXPECT_EQ(server_.RequestedPaths(), (std::vector<std::string>{"/a.json", "/b c.png", "/a.json"}));
  EXPECT_EQ(server_.RequestCount("/a.json"), 2);
  EXPECT_EQ(server_.RequestCount("/b c.png"), 1);
  EXPECT_EQ(server_.RequestCount("/never"), 0);
  server_.ClearRequests();
  EXPECT_TRUE(server_.RequestedPaths().empty());

  // The request is logged as it arrives; its answer waits out the delay.
  server_.SetDelay(400ms);
  // Written by the download thread and read only after join, which orders the two accesses.
  Reply late;
  // Taken before the thread starts, so the time up to join includes the whole delay.
  const auto started = std::chrono::steady_clock::now();
  std::thread download([&] { late = Get("/a.json"); });
  // Polls until the request is logged; the 10 seconds keep a lost request from hanging the test.
  while (server_.RequestCount("/a.json") == 0 && std::chrono::steady_clock::now() - started < 10s) {
    std::this_thread::sleep_for(1ms);
  }
  EXPECT_EQ(server_.RequestedPaths(), std::vector<std::string>{"/a.json"});
  download.join();
  EXPECT_GE(std::chrono::steady_clock::now() - started, 400ms);
  EXPECT_EQ(late.status, 200);
  EXPECT_EQ(late.body, "{}");

}

TEST_F(LoopbackFileServerTest, StopCutsADelayedRequestShortAndEndsServing) {
  server_.Put("/video.mp4", "frames");
  server_.SetDelay(30s);
  std::thread download([&] { Get("/video.mp4"); });
  const auto started = std::chrono::steady_clock::now();
  while (server_.RequestCount("/video.mp4") == 0 && std::chrono::steady_clock::now() - started < 10s) {
    std::this_thread::sleep_for(1ms);
  }
  // The request has to be inside the server before Stop, or there would be no delay to cut short.
  ASSERT_EQ(server_.RequestCount("/video.mp4"), 1);
  server_.Stop();
  download.join();
  // Below the 30-second delay, so a Stop that waited it out would fail here.
  EXPECT_LT(std::chrono::steady_clock::now() - started, 20s);
  EXPECT_FALSE(server_.Running());
  EXPECT_EQ(Get("/video.mp4").status, 0);

  // Get asks for the port anew on each call, so it would also reach the restarted server on a
  // different port.
  ASSERT_TRUE(server_.Start());
  server_.SetDelay(0ms);
  EXPECT_EQ(Get("/video.mp4").body, "frames");  // the files and the delay's removal hold
}

}  // namespace
