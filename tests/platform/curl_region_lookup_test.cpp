/*
 * Drives the region lookup over real HTTP against a loopback server and checks the answer, the
 * warning and the thread of the completion. A test registers a path, builds a lookup from that
 * path's address and passes a probe's callback to Lookup; the probe then waits for the completion.
 * The server counts requests, which lets a test prove that a refused address caused no traffic.
 * Handlers run on the server's pool threads, so whatever they share with a test needs a lock or an
 * atomic.
 */
#include "platform/curl_region_lookup.h"

#include "engine/settings.h"
#include "tests/platform/completion_probe.h"
#include "tests/support/capture_log.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace Platform {
// Sits in the type's own namespace so that argument-dependent lookup finds it when std::optional
// compares its values inside EXPECT_EQ; in the unnamed namespace below it would not be found
// there.
bool operator==(const RegionInfo& a, const RegionInfo& b) { return a.country == b.country && a.region == b.region; }
}  // namespace Platform

namespace {

using Platform::CurlRegionLookup;
using Platform::RegionInfo;
using PlatformTests::CompletionProbe;
using TestSupport::CaptureLog;
using Answer = std::optional<RegionInfo>;

// A loopback HTTP server (cpp-httplib) on 127.0.0.1 and a free port, serving what each path is
// given: a status, a body, and a delay before the answer.
class RegionServer {
 public:
  // An aggregate, so a case can write {200, body} and leave the delay at zero.
  struct Reply {
    int status = 200;
    std::string body;
    std::chrono::milliseconds delay{0};
  };

  // Binding comes before the thread starts, so port_ is set before another thread exists. The wait
  // at the end keeps a test from sending requests, or stopping the server, before it is running.
  // With four pool threads, one delayed handler does not hold up other requests.
  RegionServer() {
    server_.new_task_queue = [] { return new httplib::ThreadPool(4); };
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // stop() makes the listening call return, and the join must follow because destroying a joinable
  // thread ends the program. A handler still at work is waited for, so a blocked handler blocks
  // this destructor too.
  ~RegionServer() {
    server_.stop();
    thread_.join();
  }
  RegionServer(const RegionServer&) = delete;
  RegionServer& operator=(const RegionServer&) = delete;

  // Serves the reply at the path (before any request comes).
  void Serve(const std::string& path, Reply reply) {
    // Captures the reply by value because the handler runs long after this call has returned.
    Handle(path, [reply](httplib::Response& res) {
      if (reply.delay.count() > 0) std::this_thread::sleep_for(reply.delay);
      res.status = reply.status;
      res.set_content(reply.body, "application/json");
    });
  }
  // Counts a request before its handler runs, so one whose answer is delayed or abandoned is
  // counted too. Requests for unregistered paths are not counted.
  void Handle(const std::string& path, std::function<void(httplib::Response&)> handler) {
    server_.Get(path, [this, handler = std::move(handler)](const httplib::Request&, httplib::Response& res) {
      ++requests_;
      handler(res);
    });
  }
  // The host is a parameter so that one server can be addressed by names the lookup accepts or
  // refuses, on the same port.
  std::string Url(const std::string& host, const std::string& path) const {
    return "http://" + host + ":" + std::to_string(port_) + path;
  }
  int Port() const { return port_; }
  int Requests() const { return requests_; }

 private:
  httplib::Server server_;
  int port_ = 0;
  std::atomic<int> requests_{0};
  std::thread thread_;
};

struct Outcome {
  Answer answer;
  std::thread::id thread;
};

// One lookup and its completion, waited for.
Outcome LookUp(CurlRegionLookup& lookup) {
  CompletionProbe<Answer> probe;
  lookup.Lookup(probe.Callback());
  EXPECT_TRUE(probe.WaitFor(1)) << "no completion";
  // Without a completion the value lists are empty and front() would be undefined. The failure is
  // already recorded, so an empty outcome lets the caller carry on.
  if (probe.Count() == 0) return {};
  return {probe.Values().front(), probe.Threads().front()};
}

CurlRegionLookup::Options At(std::string url) {
  CurlRegionLookup::Options options;
  options.url = std::move(url);
  // Short enough for the slow answer below to miss it by far.
  options.timeout = std::chrono::milliseconds(500);
  return options;
}

TEST(CurlRegionLookupTest, AnswersTheCountryAndRegionOfAJsonObjectAndNothingElse) {
  // Adds 20,480 bytes to an otherwise valid answer, so its size is the one reason to refuse it.
  const std::string padding(20 * 1024, 'x');
  // The bad-status and slow cases carry a valid body, so a lookup that ignored the status or the
  // time-out would return a region and fail. The slow reply takes 1500 ms against the 500 ms
  // limit. An empty region is accepted, while a missing one is not.
  const struct Case {
    const char* name;
    RegionServer::Reply reply;
    Answer expected;
    const char* logged;  // a part of the warning, when none is the answer
  } cases[] = {
      {"good", {200, R"({"ip": "198.51.100.7", "city": "Sacramento", "region": "California", "country": "US"})"},
       RegionInfo{"US", "California"}, nullptr},
      {"empty region", {200, R"({"country": "DE", "region": ""})"}, RegionInfo{"DE", ""}, nullptr},
      {"missing region", {200, R"({"country": "US"})"}, std::nullopt, "no country and region"},
      {"missing country", {200, R"({"region": "Virginia"})"}, std::nullopt, "no country and region"},
      {"region not a text", {200, R"({"country": "US", "region": 6})"}, std::nullopt, "no country and region"},
      {"country not a text", {200, R"({"country": null, "region": "Virginia"})"}, std::nullopt,
       "no country and region"},
      {"not JSON", {200, "<html>US California</html>"}, std::nullopt, "not a JSON object"},
      {"not an object", {200, R"(["US", "California"])"}, std::nullopt, "not a JSON object"},
      {"server error", {500, R"({"country": "US", "region": "California"})"}, std::nullopt, "HTTP status 500"},
      {"not found", {404, R"({"country": "US", "region": "California"})"}, std::nullopt, "HTTP status 404"},
      {"too large", {200, R"({"country": "US", "region": "California", "pad": ")" + padding + "\"}"},
       std::nullopt, "too large"},
      {"slow past the time-out", {200, R"({"country": "US", "region": "California"})", std::chrono::milliseconds(1500)},
       std::nullopt, "Timeout"},
  };
  RegionServer server;
  for (std::size_t i = 0; i < std::size(cases); ++i) server.Serve("/case" + std::to_string(i), cases[i].reply);
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.name);
    // A new log for each case, so a warning from an earlier case cannot satisfy this one.
    CaptureLog log;
    // The server matches the path without its query, so the token does not affect routing. It is
    // there to be searched for in the log lines afterwards.
    CurlRegionLookup lookup(At(server.Url("127.0.0.1", "/case" + std::to_string(i) + "?token=region-key-Qw73")));
    const Outcome outcome = LookUp(lookup);
    EXPECT_EQ(outcome.answer, c.expected);
    if (c.logged != nullptr) {
      EXPECT_TRUE(log.Contains(c.logged, Engine::LogLevel::Warning));
    }
    EXPECT_EQ(log.CountErrors(), 0) << "failures are warnings";
    for (const auto& line : log.Lines()) EXPECT_EQ(line.message.find("region-key-Qw73"), std::string::npos) << line.message;
  }
}

TEST(CurlRegionLookupTest, PlainHttpToANonLoopbackHostIsRefusedBeforeAnyConnection) {
  RegionServer server;
  server.Serve("/json", {200, R"({"country": "US", "region": "Virginia"})"});
  // On Linux a connection to 0.0.0.0 reaches this host, so the server would see the request if the
  // refusal came too late.
  CaptureLog log;
  CurlRegionLookup lookup(At(server.Url("0.0.0.0", "/json")));
  EXPECT_EQ(LookUp(lookup).answer, std::nullopt);
  EXPECT_TRUE(log.Contains("refused", Engine::LogLevel::Warning));
  EXPECT_EQ(server.Requests(), 0);

  // The same server and path now answer, which shows that the host caused the refusal above and
  // that the request counter works.
  CurlRegionLookup loopback(At(server.Url("localhost", "/json")));
  EXPECT_EQ(LookUp(loopback).answer, (Answer(RegionInfo{"US", "Virginia"})));
  EXPECT_EQ(server.Requests(), 1);
}

TEST(CurlRegionLookupTest, WithoutAnAddressEveryLookupAnswersNone) {
  CurlRegionLookup lookup(At(""));
  EXPECT_EQ(LookUp(lookup).answer, std::nullopt);
  EXPECT_EQ(LookUp(lookup).answer, std::nullopt);
}

TEST(CurlRegionLookupTest, TheAddressComesFromTheSettings) {
  RegionServer server;
  server.Serve("/where", {200, R"({"country": "FR", "region": "Brittany"})"});
  Engine::Settings settings;
  settings.Set("regionLookupUrl", server.Url("127.0.0.1", "/where"));
  const Engine::Settings* previous = Engine::Settings::SetCurrent(&settings);
  CurlRegionLookup lookup;
  // The settings are put back before Lookup is called, so the test passes only if the constructor
  // has already taken the address.
  Engine::Settings::SetCurrent(previous);
  EXPECT_EQ(LookUp(lookup).answer, (Answer(RegionInfo{"FR", "Brittany"})));
}

TEST(CurlRegionLookupTest, CompletionsComeOnTheLookupsOwnThread) {
  RegionServer server;
  server.Serve("/json", {200, R"({"country": "NO", "region": "Oslo"})"});
  // The empty address needs no request, yet its completion must also come from the worker thread
  // and not from inside the call to Lookup.
  for (const std::string& url : {server.Url("127.0.0.1", "/json"), std::string()}) {
    SCOPED_TRACE(url);
    CurlRegionLookup lookup(At(url));
    const Outcome outcome = LookUp(lookup);
    EXPECT_NE(outcome.thread, std::this_thread::get_id());
    EXPECT_EQ(outcome.thread, lookup.WorkerId());
  }
}

TEST(CurlRegionLookupTest, DestructionAbortsALookupInProgressWithNone) {
  // Declaration order carries this test. The handler refers to these variables, so they must
  // outlive the server. The release object is declared after the server and so is destroyed first,
  // freeing the handler before the server's destructor waits for it.
  std::mutex mutex;
  std::condition_variable changed;
  bool arrived = false;
  bool released = false;
  RegionServer server;
  server.Handle("/slow", [&](httplib::Response& res) {
    std::unique_lock lock(mutex);
    arrived = true;
    changed.notify_all();
    // Waiting gives up the mutex, so the test can see that the request arrived. The 30-second
    // bound keeps a missed release from hanging the run.
    changed.wait_for(lock, std::chrono::seconds(30), [&] { return released; });
    res.set_content(R"({"country": "US", "region": "California"})", "application/json");
  });
  // Lets the server end its answer whatever the test's outcome.
  struct Release {
    std::mutex& mutex;
    std::condition_variable& changed;
    bool& released;
    ~Release() {
      {
        std::lock_guard lock(mutex);
        released = true;
      }
      changed.notify_all();
    }
  } release{mutex, changed, released};

  CompletionProbe<Answer> probe;
  {
    CurlRegionLookup::Options options = At(server.Url("127.0.0.1", "/slow"));
    // Replaces the 500 ms limit, so that the lookup ends through destruction and not through its
    // own time-out.
    options.timeout = std::chrono::seconds(30);
    CurlRegionLookup lookup(options);
    lookup.Lookup(probe.Callback());
    std::unique_lock lock(mutex);
    // Destroying the lookup before the request arrived would not test an abort in progress. The
    // lock is declared after the lookup, so it is released before the lookup's destructor runs.
    ASSERT_TRUE(changed.wait_for(lock, std::chrono::seconds(10), [&] { return arrived; }));
  }
  // The destructor returned with the server still holding the answer back.
  ASSERT_EQ(probe.Count(), 1u);
  EXPECT_EQ(probe.Values().front(), std::nullopt);
}

}  // namespace
