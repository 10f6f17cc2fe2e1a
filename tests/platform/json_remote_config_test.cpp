/*
 * Drives a remote configuration that loads a JSON object from a file or a URL on its own worker
 * thread. Values pass through two steps: Fetch reads and keeps a document, and Activate makes it
 * what GetValue answers from, with the defaults behind it. The helpers wait for each completion,
 * so the tests can call the asynchronous methods one after another. The URL tests use a loopback
 * server and a captured log to check which hosts may be contacted, what is logged and how
 * destruction ends a transfer.
 */
#include "platform/json_remote_config.h"

#include "engine/settings.h"
#include "tests/platform/completion_probe.h"
#include "tests/platform/loopback_server.h"
#include "tests/support/capture_log.h"
#include "tests/support/temp_directory.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace {

using Platform::JsonRemoteConfig;
using Value = Platform::RemoteConfigService::Value;
using PlatformTests::CompletionProbe;
using PlatformTests::LoopbackServer;
using TestSupport::CaptureLog;
using TestSupport::TempDirectory;

// The two raw literals join into one object with numbers, a boolean, a string, null, an array and
// an object. The string holds commas and must come back whole.
constexpr const char* kDocument =
    R"({"TicketInitialMax": 7, "bannerEnabled": true, "Delete_Booster_Price": "30,100,180",)"
    R"( "ratio": 0.25, "nothing": null, "list": [1, 2], "nested": {"a": 1}})";

// The stream is a temporary, so the file is flushed and closed when the statement ends, before a
// fetch can read it; earlier contents are truncated.
void WriteText(const std::filesystem::path& file, const std::string& text) { std::ofstream(file) << text; }

// Runs one asynchronous call and waits for its completion.
struct Outcome {
  bool ok = false;
  std::thread::id thread;
};
template <class Call>
Outcome Await(Call call) {
  CompletionProbe<bool> probe;
  call(probe.Callback());
  EXPECT_TRUE(probe.WaitFor(1)) << "no completion";
  // Without a completion there is no front() to read; the default outcome counts as a failed call.
  if (probe.Count() == 0) return {};
  return {probe.Values().front(), probe.Threads().front()};
}

bool FetchNow(JsonRemoteConfig& config, int cacheSeconds = 0) {
  return Await([&](auto done) { config.Fetch(cacheSeconds, done); }).ok;
}
bool ActivateNow(JsonRemoteConfig& config) {
  return Await([&](auto done) { config.Activate(done); }).ok;
}
void DefaultsNow(JsonRemoteConfig& config, std::map<std::string, Value> defaults) {
  EXPECT_TRUE(Await([&](auto done) { config.SetDefaults(std::move(defaults), done); }).ok);
}

class JsonRemoteConfigTest : public ::testing::Test {
 protected:
  JsonRemoteConfigTest() { WriteText(file_, kDocument); }

  JsonRemoteConfig FromFile() { return JsonRemoteConfig(JsonRemoteConfig::Source{"", file_}); }

  TempDirectory dir_{"remote-config"};
  // Built from dir_, so it has to be declared after it; the constructor body then writes the file
  // once both are ready.
  std::filesystem::path file_ = dir_ / "remote.json";
  CaptureLog log_;
};

TEST_F(JsonRemoteConfigTest, ActivatedFileValuesOverDefaultsByKind) {
  JsonRemoteConfig config = FromFile();
  // One default that the file overrides, one under a key the file sets to null, and one the file
  // lacks.
  DefaultsNow(config, {{"TicketInitialMax", 5.0}, {"nothing", std::string("default kept")}, {"onlyDefault", false}});
  EXPECT_TRUE(FetchNow(config));
  EXPECT_TRUE(config.LastFetchSucceeded());
  // Fetched values wait for activation.
  EXPECT_EQ(config.GetValue("TicketInitialMax"), Value(5.0));
  EXPECT_EQ(config.GetValue("bannerEnabled"), std::nullopt);

  EXPECT_TRUE(ActivateNow(config));
  EXPECT_EQ(config.GetValue("TicketInitialMax"), Value(7.0));
  EXPECT_EQ(config.GetValue("bannerEnabled"), Value(true));
  EXPECT_EQ(config.GetValue("Delete_Booster_Price"), Value(std::string("30,100,180")));
  EXPECT_EQ(config.GetValue("ratio"), Value(0.25));
  EXPECT_EQ(config.GetValue("onlyDefault"), Value(false));
  // Null, arrays and objects are ignored (with a warning each); a default under that key holds.
  EXPECT_EQ(config.GetValue("nothing"), Value(std::string("default kept")));
  EXPECT_EQ(config.GetValue("list"), std::nullopt);
  EXPECT_EQ(config.GetValue("nested"), std::nullopt);
  EXPECT_EQ(config.GetValue("missing"), std::nullopt);
  for (const char* key : {"nothing", "list", "nested"}) EXPECT_TRUE(log_.Contains(key, Engine::LogLevel::Warning)) << key;
}

TEST_F(JsonRemoteConfigTest, UnusableSourcesFailTheFetchAndTheDefaultsHold) {
  struct Case {
    const char* name;
    std::optional<std::string> contents;  // none: no file
    // False passes an empty path although a good document is on disk, so the failure comes from
    // the missing source and not from the contents.
    bool named = true;
  };
  const Case cases[] = {
      {"missing file", std::nullopt},
      {"not JSON", std::string("{\"TicketInitialMax\": ")},
      {"not an object", std::string("[1, 2, 3]")},
      {"no source named", std::string(kDocument), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(file_);
    if (c.contents.has_value()) WriteText(file_, *c.contents);
    JsonRemoteConfig config(JsonRemoteConfig::Source{"", c.named ? file_ : std::filesystem::path()});
    DefaultsNow(config, {{"TicketInitialMax", 5.0}});
    EXPECT_FALSE(FetchNow(config));
    EXPECT_FALSE(config.LastFetchSucceeded());
    // Nothing was fetched, so there is nothing to activate.
    EXPECT_FALSE(ActivateNow(config));
    EXPECT_EQ(config.GetValue("TicketInitialMax"), Value(5.0));
  }
}

TEST_F(JsonRemoteConfigTest, YoungFetchIsReusedAndAFailedFetchKeepsTheLastGoodOne) {
  JsonRemoteConfig config = FromFile();
  ASSERT_TRUE(FetchNow(config));
  // The file now says 9 but the first fetch took 7, so the value after activation tells which read
  // was used.
  WriteText(file_, R"({"TicketInitialMax": 9})");
  EXPECT_TRUE(FetchNow(config, 3600));  // younger than an hour: not read again
  ASSERT_TRUE(ActivateNow(config));
  EXPECT_EQ(config.GetValue("TicketInitialMax"), Value(7.0));

  EXPECT_TRUE(FetchNow(config, 0));  // no cache: read again
  ASSERT_TRUE(ActivateNow(config));
  EXPECT_EQ(config.GetValue("TicketInitialMax"), Value(9.0));
  EXPECT_EQ(config.GetValue("bannerEnabled"), std::nullopt);  // activation replaces, it does not merge

  std::filesystem::remove(file_);
  EXPECT_FALSE(FetchNow(config, 0));
  EXPECT_FALSE(config.LastFetchSucceeded());
  // Activation still succeeds because the failed fetch left the document with 9 in place.
  EXPECT_TRUE(ActivateNow(config));
  EXPECT_EQ(config.GetValue("TicketInitialMax"), Value(9.0));
}

TEST_F(JsonRemoteConfigTest, EveryCompletionRunsOnTheWorkerThread) {
  JsonRemoteConfig config = FromFile();
  // Braced initialisers run from left to right, so the fetch has completed before Activate, which
  // reports false when nothing was fetched.
  const Outcome outcomes[] = {
      Await([&](auto done) { config.CheckDependencies(done); }),
      Await([&](auto done) { config.SetDefaults({}, done); }),
      Await([&](auto done) { config.Fetch(0, done); }),
      Await([&](auto done) { config.Activate(done); }),
  };
  for (const auto& outcome : outcomes) {
    EXPECT_TRUE(outcome.ok);
    EXPECT_NE(outcome.thread, std::this_thread::get_id());
    EXPECT_EQ(outcome.thread, config.WorkerId());
  }
}

TEST_F(JsonRemoteConfigTest, SourceComesFromTheSettings) {
  Engine::Settings settings;
  settings.Set("remoteConfigFile", file_.string());
  // SetCurrent returns the settings it replaces. They are put back before the fetch, so the
  // constructor has to take the file path in; reading the settings later would miss it.
  const Engine::Settings* previous = Engine::Settings::SetCurrent(&settings);
  JsonRemoteConfig config;
  Engine::Settings::SetCurrent(previous);
  EXPECT_TRUE(FetchNow(config));
  EXPECT_TRUE(ActivateNow(config));
  EXPECT_EQ(config.GetValue("TicketInitialMax"), Value(7.0));
}

TEST(JsonRemoteConfigUrlTest, HttpsAnywherePlainHttpOnlyToLoopback) {
  // https is accepted for a name and for an address alike. Plain http needs localhost in any
  // letter case, an address in 127/8, or ::1; the unspecified address, a private address and names
  // that merely begin like a loopback host are refused. Each refusal must give a reason.
  const std::pair<const char*, bool> cases[] = {
      {"https://config.example.com/tallyquest.json", true},
      {"https://203.0.113.7:8443/c.json", true},
      {"http://127.0.0.1:8080/c.json", true},
      {"http://127.45.6.7/c.json", true},
      {"http://localhost/c.json", true},
      {"HTTP://LOCALHOST/c.json", true},
      {"http://[::1]:8080/c.json", true},
      {"http://example.com/c.json", false},
      {"http://10.0.0.1/c.json", false},
      {"http://0.0.0.0/c.json", false},
      {"http://localhost.example.com/c.json", false},
      {"http://127.0.0.1.example.com/c.json", false},
      {"http://[::2]/c.json", false},
      {"ftp://localhost/c.json", false},
      {"file:///etc/passwd", false},
      {"not a url", false},
      {"", false},
  };
  for (const auto& [url, allowed] : cases) {
    std::string reason;
    EXPECT_EQ(JsonRemoteConfig::IsAllowedUrl(url, &reason), allowed) << url;
    if (!allowed) {
      EXPECT_FALSE(reason.empty()) << url;
    }
  }
}

// rfind from position 0 is a prefix test, so /config.json matches with or without a query and
// other paths get a 404.
LoopbackServer::Response ServeDocument(const std::string& path) {
  // The query is part of the path the server sees.
  if (path.rfind("/config.json", 0) == 0) return {200, R"({"TicketInitialMax": 11, "bannerEnabled": false})"};
  return {404, "{}"};
}

TEST(JsonRemoteConfigUrlTest, FetchesFromALoopbackServerAndNeverLogsTheUrl) {
  CaptureLog log;
  LoopbackServer server(&ServeDocument);
  // The good fetch and the failing one both carry this query, so the log check at the end covers
  // success and error messages.
  const std::string secretQuery = "?key=remote-key-Zx81";
  {
    JsonRemoteConfig config(JsonRemoteConfig::Source{server.Url("127.0.0.1", "/config.json" + secretQuery), {}});
    EXPECT_TRUE(FetchNow(config));
    EXPECT_TRUE(ActivateNow(config));
    EXPECT_EQ(config.GetValue("TicketInitialMax"), Value(11.0));
    EXPECT_EQ(config.GetValue("bannerEnabled"), Value(false));
  }
  {
    JsonRemoteConfig config(JsonRemoteConfig::Source{server.Url("localhost", "/absent.json" + secretQuery), {}});
    EXPECT_FALSE(FetchNow(config));
    EXPECT_TRUE(log.Contains("HTTP status 404", Engine::LogLevel::Error));
  }
  // One request for each config: the 404 is not retried.
  EXPECT_EQ(server.Requests(), 2);
  for (const auto& line : log.Lines()) EXPECT_EQ(line.message.find("remote-key-Zx81"), std::string::npos) << line.message;
}

TEST(JsonRemoteConfigUrlTest, PlainHttpToANonLoopbackHostIsRefusedBeforeAnyConnection) {
  CaptureLog log;
  LoopbackServer server(&ServeDocument);
  // On Linux a connection to 0.0.0.0 reaches this host, so this server would see a request if the
  // refusal came too late. The control request proves that it would.
  ASSERT_EQ(LoopbackServer::Get("0.0.0.0", server.Port(), "/config.json"), 200);
  ASSERT_EQ(server.Requests(), 1);

  JsonRemoteConfig config(JsonRemoteConfig::Source{server.Url("0.0.0.0", "/config.json"), {}});
  EXPECT_FALSE(FetchNow(config));
  EXPECT_FALSE(config.LastFetchSucceeded());
  EXPECT_TRUE(log.Contains("refused", Engine::LogLevel::Error));
  EXPECT_EQ(server.Requests(), 1);
}

TEST(JsonRemoteConfigUrlTest, DestructionAbortsATransferInProgress) {
  // The handler uses these by reference, so they are declared before the server and outlive it;
  // locals are destroyed in reverse order.
  std::mutex mutex;
  std::condition_variable changed;
  bool arrived = false;
  bool released = false;
  LoopbackServer server([&](const std::string&) {
    std::unique_lock lock(mutex);
    arrived = true;
    changed.notify_all();
    // Holds the answer back until released. The wait frees the mutex so the test can go on, and
    // the 30 seconds bound the handler's stay if the test ends early.
    changed.wait_for(lock, std::chrono::seconds(30), [&] { return released; });
    return LoopbackServer::Response{200, "{}"};
  });
  CompletionProbe<bool> probe;
  {
    JsonRemoteConfig config(JsonRemoteConfig::Source{server.Url("127.0.0.1", "/slow.json"), {}});
    config.Fetch(0, probe.Callback());
    // Declared after config, so the mutex is free again before config is destroyed. Waiting for
    // arrived makes sure that the destructor meets a request under way rather than one not yet
    // sent.
    std::unique_lock lock(mutex);
    ASSERT_TRUE(changed.wait_for(lock, std::chrono::seconds(10), [&] { return arrived; }));
  }
  // The destructor returned with the server still holding the answer back.
  ASSERT_EQ(probe.Count(), 1u);
  // An aborted fetch still completes, once and with false.
  EXPECT_FALSE(probe.Values().front());
  {
    // Set under the mutex, so the handler cannot check the flag and then miss the notification.
    std::lock_guard lock(mutex);
    released = true;
  }
  changed.notify_all();
}

}  // namespace
