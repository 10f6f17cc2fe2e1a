#include "platform/game_server/curl_client.h"

#include "engine/settings.h"
#include "tests/platform/completion_probe.h"
#include "tests/support/capture_log.h"
#include "tests/support/closed_port.h"
#include "tests/support/loopback_game_server.h"
#include "tests/support/test_host.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace {

using Json = nlohmann::json;
using Platform::GameServer::Account;
using Platform::GameServer::ApiError;
using Platform::GameServer::Client;
using Platform::GameServer::CurlClient;
using Platform::GameServer::Empty;
using Platform::GameServer::LeaderboardRecord;
using Platform::GameServer::LeaderboardRecordList;
using Platform::GameServer::Result;
using Platform::GameServer::Session;
using Platform::GameServer::StorageObject;
using Platform::GameServer::StorageObjectAck;
using Platform::GameServer::StorageObjectId;
using PlatformTests::CompletionProbe;
using TestSupport::CaptureLog;
using TestSupport::ClosedPort;
using TestSupport::TestHost;

constexpr const char* kServerKey = "test-server-key-5d41402abc4b2a76";
// base64("test-server-key-5d41402abc4b2a76:"), worked out independently of the code under test.
constexpr const char* kBasicAuthorization = "Basic dGVzdC1zZXJ2ZXIta2V5LTVkNDE0MDJhYmM0YjJhNzY6";
constexpr const char* kBearerToken = "eyJhbGciOiJIUzI1NiJ9.eyJ1aWQiOiJiZWFyZXIifQ.c2lnbmF0dXJl";

// {"tid":"d9b1","uid":"7f3e2a10-5b8c-4d21-9e6f-0a1b2c3d4e5f","usn":"Player~One?>","exp":1700000060,"vrs":{}}
constexpr const char* kAuthToken =
    "eyJhbGciOiJIUzI1NiIsInR5cCI6IkpXVCJ9."
    "eyJ0aWQiOiJkOWIxIiwidWlkIjoiN2YzZTJhMTAtNWI4Yy00ZDIxLTllNmYtMGExYjJjM2Q0ZTVmIiwidXNuIjoiUGxheWVyfk9uZT8-"
    "IiwiZXhwIjoxNzAwMDAwMDYwLCJ2cnMiOnt9fQ.c2lnbmF0dXJl";
// The same user, "exp":1700003600.
constexpr const char* kRefreshToken =
    "eyJhbGciOiJIUzI1NiIsInR5cCI6IkpXVCJ9."
    "eyJ0aWQiOiJkOWIxIiwidWlkIjoiN2YzZTJhMTAtNWI4Yy00ZDIxLTllNmYtMGExYjJjM2Q0ZTVmIiwidXNuIjoiUGxheWVyfk9uZT8-"
    "IiwiZXhwIjoxNzAwMDAzNjAwfQ.c2lnbmF0dXJl";

Session BearerSession() {
  Session session;
  session.authToken = kBearerToken;
  session.userId = "user-1";
  return session;
}

// What the server saw of one request.
struct Received {
  std::string method;
  std::string path;    // decoded
  std::string target;  // as sent, still percent-encoded
  std::multimap<std::string, std::string> params;
  std::string authorization;
  std::size_t authorizations = 0;  // how many Authorization lines came
  std::string accept;
  std::string contentType;
  std::string body;
  int remotePort = 0;
};

// A cpp-httplib server on 127.0.0.1 and a free port that records every request and answers with
// what the test sets (200 {} unless told otherwise). A reply may hold its answer back until
// Release().
class TestServer {
 public:
  using Reply = std::function<void(const Received&, httplib::Response&)>;

  TestServer() {
    server_.set_keep_alive_max_count(1000);
    server_.set_tcp_nodelay(true);
    const auto handler = [this](const httplib::Request& request, httplib::Response& response) {
      Handle(request, response);
    };
    server_.Get(".*", handler);
    server_.Post(".*", handler);
    server_.Put(".*", handler);
    server_.Delete(".*", handler);
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] {
      server_.listen_after_bind();
      listenEnded_ = true;
    });
    // A stop() that comes before the accept loop runs is lost and the join would never return.
    while (!server_.is_running() && !listenEnded_) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~TestServer() {
    {
      std::lock_guard lock(mutex_);
      closing_ = true;
    }
    changed_.notify_all();
    server_.stop();
    thread_.join();
  }
  TestServer(const TestServer&) = delete;
  TestServer& operator=(const TestServer&) = delete;

  int Port() const { return port_; }

  void SetReply(Reply reply) {
    std::lock_guard lock(mutex_);
    reply_ = std::move(reply);
  }
  // Every request gets this status and JSON body.
  void Answer(int status, std::string body) {
    SetReply([status, body = std::move(body)](const Received&, httplib::Response& response) {
      response.status = status;
      response.set_content(body, "application/json");
    });
  }
  // The next answers in turn; the last one repeats.
  void AnswerInTurn(std::vector<std::pair<int, std::string>> answers) {
    auto shared = std::make_shared<std::vector<std::pair<int, std::string>>>(std::move(answers));
    auto next = std::make_shared<std::size_t>(0);
    SetReply([shared, next](const Received&, httplib::Response& response) {
      const auto& [status, body] = (*shared)[std::min(*next, shared->size() - 1)];
      ++*next;
      response.status = status;
      response.set_content(body, "application/json");
    });
  }

  // Holds the calling request until the next Release() (or the server's end, or a generous
  // limit); true when released.
  bool Hold() {
    std::unique_lock lock(mutex_);
    const std::uint64_t seen = releases_;
    return changed_.wait_for(lock, std::chrono::seconds(20), [&] { return releases_ != seen || closing_; });
  }
  void Release() {
    {
      std::lock_guard lock(mutex_);
      ++releases_;
    }
    changed_.notify_all();
  }

  std::vector<Received> Requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
  }
  std::size_t RequestCount() const { return Requests().size(); }

 private:
  void Handle(const httplib::Request& request, httplib::Response& response) {
    Received received;
    received.method = request.method;
    received.path = request.path;
    received.target = request.target;
    for (const auto& [name, value] : request.params) received.params.emplace(name, value);
    received.authorization = request.get_header_value("Authorization");
    received.authorizations = request.get_header_value_count("Authorization");
    received.accept = request.get_header_value("Accept");
    received.contentType = request.get_header_value("Content-Type");
    received.body = request.body;
    received.remotePort = request.remote_port;
    Reply reply;
    {
      std::lock_guard lock(mutex_);
      requests_.push_back(received);
      reply = reply_;
    }
    changed_.notify_all();
    if (reply) {
      reply(received, response);
    } else {
      response.set_content("{}", "application/json");
    }
  }

  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
  std::atomic<bool> listenEnded_{false};
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  Reply reply_;
  std::vector<Received> requests_;
  std::uint64_t releases_ = 0;
  bool closing_ = false;
};

// The bounds the client asked the injected random source for, in order.
struct JitterLog {
  std::mutex mutex;
  std::vector<std::int64_t> bounds;
};

CurlClient::Options LoopbackOptions(int port, JitterLog* jitter = nullptr) {
  CurlClient::Options options;
  options.scheme = "http";
  options.host = "127.0.0.1";
  options.port = port;
  options.serverKey = kServerKey;
  options.retryBaseMs = 1;
  options.timeoutMs = 10000;
  options.retryJitter = [jitter](std::int64_t bound) {
    if (jitter != nullptr) {
      std::lock_guard lock(jitter->mutex);
      jitter->bounds.push_back(bound);
    }
    return bound;
  };
  return options;
}

// Runs frames, which move the client's transfers on, until the condition holds or a generous
// limit passed; whether it held.
bool FramesUntil(TestHost& host, const std::function<bool()>& condition) {
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!condition() && std::chrono::steady_clock::now() < limit) {
    host.Frame();
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  return condition();
}

// Runs frames until the task has finished (or a generous limit passed) and gives its result.
template <class T>
Result<T> Finish(TestHost& host, Engine::Task<Result<T>> task) {
  if (!FramesUntil(host, [&task] { return task.IsCompleted(); })) {
    ADD_FAILURE() << "the call never completed";
    return ApiError{0, 0, "no completion"};
  }
  return task.Get();
}

class GameServerClientTest : public ::testing::Test {
 protected:
  void SetUp() override { client_ = std::make_unique<CurlClient>(LoopbackOptions(server_.Port(), &jitter_)); }

  template <class T>
  Result<T> Run(Engine::Task<Result<T>> task) {
    return Finish(host_, std::move(task));
  }

  std::vector<std::int64_t> JitterBounds() {
    std::lock_guard lock(jitter_.mutex);
    return jitter_.bounds;
  }

  TestServer server_;
  TestHost host_;
  JitterLog jitter_;
  std::unique_ptr<CurlClient> client_;
};

std::multimap<std::string, std::string> Params(std::initializer_list<std::pair<const std::string, std::string>> list) {
  return std::multimap<std::string, std::string>(list);
}

TEST_F(GameServerClientTest, EveryCallSendsItsMethodPathAuthorisationAndJsonBody) {
  using Call = std::function<void(CurlClient&, TestHost&)>;
  struct Case {
    const char* name;
    Call call;
    const char* method;
    const char* path;
    std::multimap<std::string, std::string> params;
    std::optional<Json> body;  // none: no body at all
    bool basic = false;
  };
  const std::string bearer = std::string("Bearer ") + kBearerToken;
  StorageObject object;
  object.collection = "progress";
  object.key = "main";
  object.value = R"({"level":3})";
  object.version = "v-7";
  object.permissionRead = 2;
  object.permissionWrite = 1;
  const Case cases[] = {
      {"device login with variables",
       [](CurlClient& c, TestHost& h) { (void)Finish(h, c.AuthenticateDevice("device-0123456789", true, std::nullopt, {{"lang", "en"}})); },
       "POST", "/v2/account/authenticate/device", Params({{"create", "true"}}),
       Json{{"id", "device-0123456789"}, {"vars", {{"lang", "en"}}}}, true},
      {"device login with a user name",
       [](CurlClient& c, TestHost& h) { (void)Finish(h, c.AuthenticateDevice("device-0123456789", false, "Name & \"Co\"+", {})); },
       "POST", "/v2/account/authenticate/device", Params({{"create", "false"}, {"username", "Name & \"Co\"+"}}),
       Json{{"id", "device-0123456789"}, {"vars", Json::object()}}, true},
      {"session refresh", [](CurlClient& c, TestHost& h) { (void)Finish(h, c.RefreshSession("refresh\"token")); },
       "POST", "/v2/account/session/refresh", {}, Json{{"token", "refresh\"token"}}, true},
      {"get account", [](CurlClient& c, TestHost& h) { (void)Finish(h, c.GetAccount(BearerSession())); },
       "GET", "/v2/account", {}, std::nullopt},
      {"update display name only",
       [](CurlClient& c, TestHost& h) { (void)Finish(h, c.UpdateAccount(BearerSession(), std::nullopt, "Shown \"Name\"")); },
       "PUT", "/v2/account", {}, Json{{"display_name", "Shown \"Name\""}}},
      {"update both names",
       [](CurlClient& c, TestHost& h) { (void)Finish(h, c.UpdateAccount(BearerSession(), "user1", "")); },
       "PUT", "/v2/account", {}, Json{{"username", "user1"}, {"display_name", ""}}},
      {"write record",
       [](CurlClient& c, TestHost& h) {
         (void)Finish(h, c.WriteLeaderboardRecord(BearerSession(), "weekly", 9007199254740993, -1, R"({"a":1})", 2));
       },
       "POST", "/v2/leaderboard/weekly", {},
       Json{{"score", "9007199254740993"}, {"subscore", "-1"}, {"metadata", R"({"a":1})"}, {"operator", 2}}},
      {"delete record", [](CurlClient& c, TestHost& h) { (void)Finish(h, c.DeleteLeaderboardRecord(BearerSession(), "weekly")); },
       "DELETE", "/v2/leaderboard/weekly", {}, std::nullopt},
      {"list records",
       [](CurlClient& c, TestHost& h) {
         (void)Finish(h, c.ListLeaderboardRecords(BearerSession(), "weekly", {"o1", "o2"}, 30, "cur+sor/=&"));
       },
       "GET", "/v2/leaderboard/weekly",
       Params({{"limit", "30"}, {"owner_ids", "o1"}, {"owner_ids", "o2"}, {"cursor", "cur+sor/=&"}}), std::nullopt},
      {"list records without options",
       [](CurlClient& c, TestHost& h) { (void)Finish(h, c.ListLeaderboardRecords(BearerSession(), "weekly", {}, 0, "")); },
       "GET", "/v2/leaderboard/weekly", {}, std::nullopt},
      {"list around owner",
       [](CurlClient& c, TestHost& h) {
         (void)Finish(h, c.ListLeaderboardRecordsAroundOwner(BearerSession(), "weekly", "owner-9", 10));
       },
       "GET", "/v2/leaderboard/weekly/owner/owner-9", Params({{"limit", "10"}}), std::nullopt},
      {"storage write",
       [object](CurlClient& c, TestHost& h) { (void)Finish(h, c.WriteStorageObjects(BearerSession(), {object})); },
       "PUT", "/v2/storage", {},
       Json{{"objects",
             {{{"collection", "progress"},
               {"key", "main"},
               {"value", R"({"level":3})"},
               {"permission_read", 2},
               {"permission_write", 1}}}}}},
      {"storage read",
       [](CurlClient& c, TestHost& h) {
         (void)Finish(h, c.ReadStorageObjects(BearerSession(), {StorageObjectId{"progress", "main", "user-1"}}));
       },
       "POST", "/v2/storage", {},
       Json{{"object_ids", {{{"collection", "progress"}, {"key", "main"}, {"user_id", "user-1"}}}}}},
      {"remote procedure with payload",
       [](CurlClient& c, TestHost& h) { (void)Finish(h, c.Rpc(BearerSession(), "Race_Join", R"({"score":3,"key":"k1"})")); },
       "POST", "/v2/rpc/Race_Join", {}, Json(R"({"score":3,"key":"k1"})")},
      {"remote procedure without payload",
       [](CurlClient& c, TestHost& h) { (void)Finish(h, c.Rpc(BearerSession(), "Race_Status", std::nullopt)); },
       "GET", "/v2/rpc/Race_Status", {}, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::size_t before = server_.RequestCount();
    c.call(*client_, host_);
    const auto requests = server_.Requests();
    ASSERT_EQ(requests.size(), before + 1);
    const Received& got = requests.back();
    EXPECT_EQ(got.method, c.method);
    EXPECT_EQ(got.path, c.path);
    EXPECT_EQ(got.params, c.params);
    EXPECT_EQ(got.authorization, c.basic ? kBasicAuthorization : bearer);
    EXPECT_EQ(got.accept, "application/json");
    if (c.body.has_value()) {
      EXPECT_EQ(got.contentType, "application/json");
      const Json body = Json::parse(got.body, nullptr, false);
      EXPECT_EQ(body, *c.body) << got.body;
    } else {
      EXPECT_EQ(got.body, "");
    }
  }
}

// The client keeps what it sent before from one request to the next: each call must still carry
// its own session's token, and a login after bearer calls only the server key.
TEST_F(GameServerClientTest, EachCallCarriesItsOwnAuthorisationWhateverCameBefore) {
  const std::string otherToken = "eyJhbGciOiJIUzI1NiJ9.eyJ1aWQiOiJvdGhlciJ9.b3RoZXI";
  struct Case {
    const char* token;  // null: a login with the server key
    const char* method;
  };
  const Case cases[] = {
      {kBearerToken, "GET"}, {otherToken.c_str(), "GET"}, {otherToken.c_str(), "PUT"}, {nullptr, "POST"},
      {kBearerToken, "PUT"}, {kBearerToken, "GET"},       {nullptr, "POST"},            {otherToken.c_str(), "GET"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.method) + " " + (c.token == nullptr ? "login" : c.token));
    Session session = BearerSession();
    if (c.token != nullptr) session.authToken = c.token;
    if (c.token == nullptr) {
      (void)Run(client_->AuthenticateDevice("device-0123456789", true, std::nullopt, {}));
    } else if (std::string_view(c.method) == "PUT") {
      (void)Run(client_->UpdateAccount(session, "n", std::nullopt));
    } else {
      (void)Run(client_->GetAccount(session));
    }
    const Received got = server_.Requests().back();
    EXPECT_EQ(got.method, c.method);
    EXPECT_EQ(got.authorization, c.token == nullptr ? std::string(kBasicAuthorization) : std::string("Bearer ") + c.token);
    EXPECT_EQ(got.authorizations, 1u);
  }
  EXPECT_EQ(server_.RequestCount(), std::size(cases));
}

TEST_F(GameServerClientTest, RemoteProcedurePayloadTravelsAsOneJsonStringLiteral) {
  const std::string payload = R"({"nested":"{\"k\":\"v\"}","n":3})";
  server_.Answer(200, Json{{"payload", R"({"ok":true})"}}.dump());
  const auto result = Run(client_->Rpc(BearerSession(), "race_join", payload));
  ASSERT_TRUE(result.Ok()) << result.Error().message;
  EXPECT_EQ(result.Value(), R"({"ok":true})");
  const Received got = server_.Requests().back();
  const Json body = Json::parse(got.body, nullptr, false);
  ASSERT_TRUE(body.is_string()) << got.body;
  EXPECT_EQ(body.get<std::string>(), payload);
}

TEST_F(GameServerClientTest, PathSegmentsAndQueryValuesArePercentEncoded) {
  struct Case {
    const char* name;
    std::function<void(CurlClient&, TestHost&)> call;
    const char* target;
  };
  const Case cases[] = {
      {"reserved characters in ids",
       [](CurlClient& c, TestHost& h) {
         (void)Finish(h, c.ListLeaderboardRecordsAroundOwner(BearerSession(), "board/with space?&#", "o&x=1", 5));
       },
       "/v2/leaderboard/board%2Fwith%20space%3F%26%23/owner/o%26x%3D1?limit=5"},
      {"an id of dots cannot climb the path",
       [](CurlClient& c, TestHost& h) { (void)Finish(h, c.DeleteLeaderboardRecord(BearerSession(), "..")); },
       "/v2/leaderboard/%2E%2E"},
      {"query values",
       [](CurlClient& c, TestHost& h) {
         (void)Finish(h, c.ListLeaderboardRecords(BearerSession(), "w", {"a&owner_ids=b"}, 2, "x+y =z"));
       },
       "/v2/leaderboard/w?limit=2&owner_ids=a%26owner_ids%3Db&cursor=x%2By%20%3Dz"},
      {"remote procedure id",
       [](CurlClient& c, TestHost& h) { (void)Finish(h, c.Rpc(BearerSession(), "../account", std::nullopt)); },
       "/v2/rpc/..%2Faccount"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    c.call(*client_, host_);
    ASSERT_FALSE(server_.Requests().empty());
    EXPECT_EQ(server_.Requests().back().target, c.target);
  }
}

TEST_F(GameServerClientTest, LoginAnswerBecomesASessionFromItsTokens) {
  server_.Answer(200, Json{{"created", true}, {"token", kAuthToken}, {"refresh_token", kRefreshToken}}.dump());
  const auto result = Run(client_->AuthenticateDevice("device-0123456789", true, std::nullopt, {}));
  ASSERT_TRUE(result.Ok()) << result.Error().message;
  const Session& session = result.Value();
  EXPECT_TRUE(session.created);
  EXPECT_EQ(session.authToken, kAuthToken);
  EXPECT_EQ(session.refreshToken, kRefreshToken);
  EXPECT_EQ(session.userId, "7f3e2a10-5b8c-4d21-9e6f-0a1b2c3d4e5f");
  EXPECT_EQ(session.username, "Player~One?>");
  EXPECT_EQ(session.expiresAt, 1700000060);
  EXPECT_EQ(session.refreshExpiresAt, 1700003600);

  // "created" is left out when false.
  server_.Answer(200, Json{{"token", kAuthToken}, {"refresh_token", kRefreshToken}}.dump());
  const auto refreshed = Run(client_->RefreshSession(kRefreshToken));
  ASSERT_TRUE(refreshed.Ok()) << refreshed.Error().message;
  EXPECT_FALSE(refreshed.Value().created);
  EXPECT_EQ(refreshed.Value().userId, "7f3e2a10-5b8c-4d21-9e6f-0a1b2c3d4e5f");
}

TEST_F(GameServerClientTest, AccountAnswerIsReadFromItsUser) {
  server_.Answer(200, R"({"user":{"id":"u1","username":"name1","display_name":"Shown One","lang_tag":"en",
                          "metadata":"{\"level\":3}","create_time":"2024-01-02T03:04:05Z"},
                          "devices":[{"id":"device-0123456789"}]})");
  const auto result = Run(client_->GetAccount(BearerSession()));
  ASSERT_TRUE(result.Ok()) << result.Error().message;
  EXPECT_EQ(result.Value().userId, "u1");
  EXPECT_EQ(result.Value().username, "name1");
  EXPECT_EQ(result.Value().displayName, "Shown One");
  EXPECT_EQ(result.Value().metadata, R"({"level":3})");
  EXPECT_EQ(result.Value().createTime, "2024-01-02T03:04:05Z");

  server_.Answer(200, R"({"user":{"id":"u2","username":"name2"}})");
  const auto unnamed = Run(client_->GetAccount(BearerSession()));
  ASSERT_TRUE(unnamed.Ok()) << unnamed.Error().message;
  EXPECT_EQ(unnamed.Value().displayName, "") << "a left-out display name is empty";
  EXPECT_EQ(unnamed.Value().metadata, "");
  EXPECT_EQ(unnamed.Value().createTime, "");
}

TEST_F(GameServerClientTest, RecordListsReadSixtyFourBitStringsNumbersAndLeftOutZeros) {
  server_.Answer(200, R"({"records":[
      {"leaderboard_id":"weekly","owner_id":"o1","username":"first","score":"9007199254740993","subscore":7,
       "metadata":"{\"avatar\":3}","create_time":"2024-01-02T03:04:05Z","update_time":"2024-01-03T03:04:05Z","rank":"1"},
      {"leaderboard_id":"weekly","owner_id":"o2","username":"second","score":"-9223372036854775808","rank":2}],
    "owner_records":{},"next_cursor":"next=="})");
  const auto result = Run(client_->ListLeaderboardRecords(BearerSession(), "weekly", {}, 30, ""));
  ASSERT_TRUE(result.Ok()) << result.Error().message;
  const LeaderboardRecordList& list = result.Value();
  ASSERT_EQ(list.records.size(), 2u);
  const LeaderboardRecord& first = list.records[0];
  EXPECT_EQ(first.leaderboardId, "weekly");
  EXPECT_EQ(first.ownerId, "o1");
  EXPECT_EQ(first.username, "first");
  EXPECT_EQ(first.score, 9007199254740993);
  EXPECT_EQ(first.subscore, 7);
  EXPECT_EQ(first.metadata, R"({"avatar":3})");
  EXPECT_EQ(first.createTime, "2024-01-02T03:04:05Z");
  EXPECT_EQ(first.updateTime, "2024-01-03T03:04:05Z");
  EXPECT_EQ(first.rank, 1);
  const LeaderboardRecord& second = list.records[1];
  EXPECT_EQ(second.score, std::numeric_limits<std::int64_t>::min());
  EXPECT_EQ(second.subscore, 0);
  EXPECT_EQ(second.metadata, "");
  EXPECT_EQ(second.rank, 2);
  EXPECT_TRUE(list.ownerRecords.empty());
  EXPECT_EQ(list.nextCursor, "next==");
}

TEST_F(GameServerClientTest, EscapedTextIsDecodedAndTheLastOfARepeatedMemberCounts) {
  // Numbers at both ends of 64 bits, escapes of every kind, a repeated member, a null member, a
  // byte order mark, and members the client does not read.
  server_.Answer(200, "\xEF\xBB\xBF" R"( {"records":[{"owner_id":"o\u0031","username":"caf\u00e9 \"\uD83D\uDE00\"\t\\/",
      "score":9223372036854775807,"subscore":-9223372036854775808,"rank":"1","rank":"2","metadata":null,
      "num_score":3,"extra":{"deep":[1,2.5,true,null]}}],"next_cursor":null,"rank_count":"5000"} )");
  const auto result = Run(client_->ListLeaderboardRecords(BearerSession(), "weekly", {}, 30, ""));
  ASSERT_TRUE(result.Ok()) << result.Error().message;
  ASSERT_EQ(result.Value().records.size(), 1u);
  const LeaderboardRecord& record = result.Value().records[0];
  EXPECT_EQ(record.ownerId, "o1");
  EXPECT_EQ(record.username, "caf\xC3\xA9 \"\xF0\x9F\x98\x80\"\t\\/");
  EXPECT_EQ(record.score, std::numeric_limits<std::int64_t>::max());
  EXPECT_EQ(record.subscore, std::numeric_limits<std::int64_t>::min());
  EXPECT_EQ(record.rank, 2) << "the last of a repeated member counts";
  EXPECT_EQ(record.metadata, "") << "a null member reads as left out";
  EXPECT_EQ(result.Value().nextCursor, "");
}

TEST_F(GameServerClientTest, EmptyListsMayComeAsEmptyObjectsNullOrNotAtAll) {
  for (const char* answer : {R"({})", R"({"records":{},"owner_records":[]})", R"({"records":null})"}) {
    SCOPED_TRACE(answer);
    server_.Answer(200, answer);
    const auto list = Run(client_->ListLeaderboardRecordsAroundOwner(BearerSession(), "weekly", "o1", 5));
    ASSERT_TRUE(list.Ok()) << list.Error().message;
    EXPECT_TRUE(list.Value().records.empty());
    EXPECT_TRUE(list.Value().ownerRecords.empty());
    EXPECT_EQ(list.Value().nextCursor, "");
  }
  for (const char* answer : {R"({})", R"({"objects":{}})"}) {
    SCOPED_TRACE(answer);
    server_.Answer(200, answer);
    const auto objects = Run(client_->ReadStorageObjects(BearerSession(), {StorageObjectId{"c", "k", "u"}}));
    ASSERT_TRUE(objects.Ok()) << objects.Error().message;
    EXPECT_TRUE(objects.Value().empty());
  }
}

TEST_F(GameServerClientTest, WrittenRecordStorageAndProcedureAnswersAreRead) {
  server_.Answer(200, R"({"leaderboard_id":"weekly","owner_id":"user-1","username":"me","score":"42","subscore":"1","rank":"3"})");
  const auto record = Run(client_->WriteLeaderboardRecord(BearerSession(), "weekly", 42, 1, "", 0));
  ASSERT_TRUE(record.Ok()) << record.Error().message;
  EXPECT_EQ(record.Value().score, 42);
  EXPECT_EQ(record.Value().subscore, 1);
  EXPECT_EQ(record.Value().rank, 3);
  EXPECT_EQ(record.Value().username, "me");

  server_.Answer(200, R"({"acks":[{"collection":"progress","key":"main","user_id":"user-1","version":"abc123"}]})");
  StorageObject object;
  object.collection = "progress";
  object.key = "main";
  object.value = "{}";
  const auto acks = Run(client_->WriteStorageObjects(BearerSession(), {object}));
  ASSERT_TRUE(acks.Ok()) << acks.Error().message;
  ASSERT_EQ(acks.Value().size(), 1u);
  EXPECT_EQ(acks.Value()[0].collection, "progress");
  EXPECT_EQ(acks.Value()[0].key, "main");
  EXPECT_EQ(acks.Value()[0].userId, "user-1");
  EXPECT_EQ(acks.Value()[0].version, "abc123");

  server_.Answer(200, R"({"objects":[{"collection":"progress","key":"main","user_id":"user-1","value":"{\"level\":3}",
      "version":"abc123","permission_read":2,"create_time":"2024-01-02T03:04:05Z","update_time":"2024-01-02T03:04:06Z"}]})");
  const auto objects = Run(client_->ReadStorageObjects(BearerSession(), {StorageObjectId{"progress", "main", "user-1"}}));
  ASSERT_TRUE(objects.Ok()) << objects.Error().message;
  ASSERT_EQ(objects.Value().size(), 1u);
  const StorageObject& stored = objects.Value()[0];
  EXPECT_EQ(stored.value, R"({"level":3})");
  EXPECT_EQ(stored.version, "abc123");
  EXPECT_EQ(stored.permissionRead, 2);
  EXPECT_EQ(stored.permissionWrite, 0) << "a left-out permission is 0";
  EXPECT_EQ(stored.createTime, "2024-01-02T03:04:05Z");
  EXPECT_EQ(stored.updateTime, "2024-01-02T03:04:06Z");

  for (const auto& [answer, expected] : {std::pair{R"({"payload":"{\"ok\":true}"})", R"({"ok":true})"},
                                         std::pair{R"({"payload":""})", ""}, std::pair{R"({})", ""}}) {
    server_.Answer(200, answer);
    const auto payload = Run(client_->Rpc(BearerSession(), "r", std::nullopt));
    ASSERT_TRUE(payload.Ok()) << payload.Error().message;
    EXPECT_EQ(payload.Value(), expected) << answer;
  }

  for (const char* answer : {"{}", ""}) {
    server_.Answer(200, answer);
    EXPECT_TRUE(Run(client_->DeleteLeaderboardRecord(BearerSession(), "weekly")).Ok()) << answer;
    EXPECT_TRUE(Run(client_->UpdateAccount(BearerSession(), "n", std::nullopt)).Ok()) << answer;
  }
}

TEST_F(GameServerClientTest, ErrorAnswersKeepStatusCodeAndMessageAndAreNotRetried) {
  struct Case {
    int status;
    const char* body;
    int code;
    const char* message;
  };
  const Case cases[] = {
      {400, R"({"code":3,"message":"Invalid limit"})", 3, "Invalid limit"},
      {401, R"({"code":16,"message":"Auth token invalid"})", 16, "Auth token invalid"},
      {403, R"({"error":"denied","message":"Not allowed","code":7})", 7, "Not allowed"},
      {404, R"({"code":5,"message":"Leaderboard not found."})", 5, "Leaderboard not found."},
      {409, R"({"error":"Room taken","code":6})", 6, "Room taken"},
      // Unreadable error bodies: the code comes from the status.
      {401, "<html>Unauthorized</html>", 16, "HTTP status 401"},
      {404, "", 5, "HTTP status 404"},
      // Failures outside the retried set end at once too.
      {429, R"({"code":8,"message":"Slow down"})", 8, "Slow down"},
      {501, R"({"code":12,"message":"Not implemented"})", 12, "Not implemented"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.status) + " " + c.body);
    server_.Answer(c.status, c.body);
    const std::size_t before = server_.RequestCount();
    const auto result = Run(client_->GetAccount(BearerSession()));
    ASSERT_FALSE(result.Ok());
    EXPECT_FALSE(result.Error().IsTransport());
    EXPECT_EQ(result.Error().httpStatus, c.status);
    EXPECT_EQ(result.Error().answerStatus, c.status);
    EXPECT_EQ(result.Error().code, c.code);
    EXPECT_EQ(result.Error().message, c.message);
    EXPECT_EQ(server_.RequestCount(), before + 1) << "no retry";
  }
  EXPECT_TRUE(JitterBounds().empty());
}

TEST_F(GameServerClientTest, RetriedStatusesAreTriedFourTimesMoreWithGrowingWaitsThenFail) {
  for (const int status : {500, 502, 503, 504}) {
    SCOPED_TRACE(status);
    {
      std::lock_guard lock(jitter_.mutex);
      jitter_.bounds.clear();
    }
    server_.Answer(status, R"({"code":14,"message":"Try later"})");
    const std::size_t before = server_.RequestCount();
    const auto result = Run(client_->WriteLeaderboardRecord(BearerSession(), "weekly", 5, 0, "", 0));
    ASSERT_FALSE(result.Ok());
    EXPECT_EQ(result.Error().httpStatus, status);
    EXPECT_EQ(result.Error().code, 14);
    EXPECT_EQ(result.Error().message, "Try later");
    EXPECT_EQ(server_.RequestCount(), before + 5) << "one try and four retries";
    // Retry n waits at most 2^n x the base (1 ms here).
    EXPECT_EQ(JitterBounds(), (std::vector<std::int64_t>{2, 4, 8, 16}));
  }
}

TEST_F(GameServerClientTest, ARetriedCallSucceedsOnceTheServerRecoversAndResendsTheSameRequest) {
  server_.AnswerInTurn({{503, R"({"code":14,"message":"busy"})"},
                        {500, "oops"},
                        {200, Json{{"token", kAuthToken}, {"refresh_token", kRefreshToken}}.dump()}});
  const auto result = Run(client_->AuthenticateDevice("device-0123456789", true, std::nullopt, {}));
  ASSERT_TRUE(result.Ok()) << result.Error().message;
  EXPECT_EQ(result.Value().userId, "7f3e2a10-5b8c-4d21-9e6f-0a1b2c3d4e5f");
  const auto requests = server_.Requests();
  ASSERT_EQ(requests.size(), 3u);
  for (const auto& request : requests) {
    EXPECT_EQ(request.body, requests.front().body);
    EXPECT_EQ(request.authorization, kBasicAuthorization);
    EXPECT_EQ(request.target, requests.front().target);
  }
  EXPECT_EQ(JitterBounds(), (std::vector<std::int64_t>{2, 4}));
}

TEST_F(GameServerClientTest, WaitsOutsideTheBoundAreClamped) {
  // A random source that misbehaves cannot stall the client: the wait is clamped to the bound.
  auto options = LoopbackOptions(server_.Port());
  options.retryBaseMs = 1;
  options.retryJitter = [](std::int64_t) { return std::int64_t{3600000}; };
  client_ = std::make_unique<CurlClient>(options);
  server_.Answer(503, "{}");
  const auto result = Run(client_->GetAccount(BearerSession()));
  EXPECT_EQ(result.Error().httpStatus, 503);
  EXPECT_EQ(server_.RequestCount(), 5u);
}

TEST_F(GameServerClientTest, TransportFailuresEndTheCallAtOnceAndTheClientCarriesOn) {
  struct Case {
    const char* name;
    std::function<void(TestServer&)> arrange;
    bool reachesServer;
    int port;  // 0: the test server's
  };
  const int closedPort = ClosedPort();
  const Case cases[] = {
      {"connection refused", [](TestServer&) {}, false, closedPort},
      {"time-out",
       [](TestServer& server) {
         server.SetReply([&server](const Received&, httplib::Response& response) {
           server.Hold();
           response.set_content("{}", "application/json");
         });
       },
       true, 0},
      {"connection dropped in the middle of the answer",
       [](TestServer& server) {
         server.SetReply([](const Received&, httplib::Response& response) {
           response.set_content_provider(1000, "application/json", [](std::size_t, std::size_t, httplib::DataSink& sink) {
             sink.write(R"({"user":{"id":)", 14);
             return false;  // drops the connection
           });
         });
       },
       true, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto options = LoopbackOptions(c.port != 0 ? c.port : server_.Port(), &jitter_);
    options.timeoutMs = 300;
    CurlClient client(options);
    c.arrange(server_);
    const std::size_t before = server_.RequestCount();
    const auto result = Finish(host_, client.GetAccount(BearerSession()));
    ASSERT_FALSE(result.Ok());
    EXPECT_TRUE(result.Error().IsTransport());
    EXPECT_EQ(result.Error().answerStatus, 0);
    EXPECT_FALSE(result.Error().message.empty());
    // Only a request that never reached the server counts as unreachable; its message names the
    // address.
    EXPECT_EQ(result.Error().unreachable, !c.reachesServer);
    if (!c.reachesServer) {
      EXPECT_NE(result.Error().message.find("http://127.0.0.1:" + std::to_string(closedPort)), std::string::npos)
          << result.Error().message;
    }
    EXPECT_EQ(server_.RequestCount(), before + (c.reachesServer ? 1 : 0)) << "not retried";
    server_.Release();
    server_.Answer(200, R"({"user":{"id":"u1"}})");
    if (c.reachesServer) {
      const auto again = Finish(host_, client.GetAccount(BearerSession()));
      ASSERT_TRUE(again.Ok()) << again.Error().message;
      EXPECT_EQ(again.Value().userId, "u1");
    }
  }
  EXPECT_TRUE(JitterBounds().empty());
}

TEST_F(GameServerClientTest, MalformedSuccessAnswersAreTransportErrorsThatKeepTheStatus) {
  const std::string answers[] = {
      "{not json",
      "",
      "[1,2,3]",
      R"({"records":[]} {})",
      R"({"records":[],})",
      "{\"next_cursor\":\"\xC3\x28\"}",
      R"({"next_cursor":"\uD800"})",
      R"({"next_cursor":"\uDC00 alone"})",
      R"({"next_cursor":"a\x"})",
      "{\"next_cursor\":\"tab\tinside\"}",
      // Nesting far past any answer's, refused without exhausting the stack.
      R"({"records":[{"metadata":)" + std::string(100000, '[') + std::string(100000, ']') + "}]}",
      R"({"records":"none"})",
      R"({"records":{"a":1}})",
      R"({"records":[5]})",
      R"({"records":[{"score":"12abc"}]})",
      R"({"records":[{"score":"99999999999999999999"}]})",
      R"({"records":[{"score":9223372036854775808}]})",
      R"({"records":[{"score":1.5}]})",
      R"({"records":[{"score":1e2}]})",
      R"({"records":[{"owner_id":7}]})",
      R"({"next_cursor":false})",
  };
  for (const std::string& answer : answers) {
    SCOPED_TRACE(answer.substr(0, 80));
    server_.Answer(200, answer);
    const auto result = Run(client_->ListLeaderboardRecords(BearerSession(), "weekly", {}, 10, ""));
    ASSERT_FALSE(result.Ok());
    EXPECT_TRUE(result.Error().IsTransport());
    EXPECT_EQ(result.Error().answerStatus, 200);
    EXPECT_FALSE(result.Error().message.empty());
  }
  for (const char* answer : {R"({"token":"not-a-token","refresh_token":""})", R"({"created":"yes"})", "{}"}) {
    SCOPED_TRACE(answer);
    server_.Answer(200, answer);
    const auto session = Run(client_->AuthenticateDevice("device-0123456789", true, std::nullopt, {}));
    ASSERT_FALSE(session.Ok());
    EXPECT_TRUE(session.Error().IsTransport());
    EXPECT_EQ(session.Error().answerStatus, 200);
  }
  server_.Answer(200, R"({"payload":{"a":1}})");
  const auto payload = Run(client_->Rpc(BearerSession(), "r", "{}"));
  ASSERT_FALSE(payload.Ok());
  EXPECT_TRUE(payload.Error().IsTransport());
  for (const char* answer : {R"({"devices":[]})", R"({"user":"u1"})"}) {
    SCOPED_TRACE(answer);
    server_.Answer(200, answer);
    const auto account = Run(client_->GetAccount(BearerSession()));
    ASSERT_FALSE(account.Ok());
    EXPECT_TRUE(account.Error().IsTransport());
    EXPECT_EQ(account.Error().answerStatus, 200);
  }
}

TEST_F(GameServerClientTest, RefusedAddressesAndUnusableTokensFailBeforeAnyConnection) {
  // A connection to 0.0.0.0 reaches this host on Linux, so the server would see a request if the
  // refusal came too late. The control request proves that it would.
  {
    httplib::Client control("0.0.0.0", server_.Port());
    const auto response = control.Get("/control");
    ASSERT_TRUE(response);
    ASSERT_EQ(server_.RequestCount(), 1u);
  }
  CaptureLog log;
  struct Case {
    const char* scheme;
    std::string host;
    int port;
  };
  const Case cases[] = {
      {"http", "0.0.0.0", server_.Port()},
      {"http", "localhost.example.com", server_.Port()},
      {"ftp", "127.0.0.1", server_.Port()},
      {"http", "", server_.Port()},
      {"http", "127.0.0.1/v2", server_.Port()},
      {"http", "evil.example@127.0.0.1", server_.Port()},
      {"http", "127.0.0.1", 0},
      {"http", "127.0.0.1", 70000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.scheme) + "://" + c.host + ":" + std::to_string(c.port));
    auto options = LoopbackOptions(c.port);
    options.scheme = c.scheme;
    options.host = c.host;
    CurlClient client(options);
    EXPECT_FALSE(client.AddressAllowed());
    const auto result = Finish(host_, client.AuthenticateDevice("device-0123456789", true, std::nullopt, {}));
    ASSERT_FALSE(result.Ok());
    EXPECT_TRUE(result.Error().IsTransport());
    EXPECT_NE(result.Error().message.find("refused"), std::string::npos) << result.Error().message;
  }
  EXPECT_TRUE(log.Contains("refused", Engine::LogLevel::Error));

  for (const char* token : {"", "token\r\nX-Injected: 1", "token with space"}) {
    SCOPED_TRACE(token);
    Session session = BearerSession();
    session.authToken = token;
    const auto result = Run(client_->GetAccount(session));
    ASSERT_FALSE(result.Ok());
    EXPECT_TRUE(result.Error().IsTransport());
  }
  EXPECT_EQ(server_.RequestCount(), 1u);

  // The same policy lets a loopback name through.
  auto options = LoopbackOptions(server_.Port());
  options.host = "localhost";
  EXPECT_TRUE(CurlClient(options).AddressAllowed());
  options.scheme = "https";
  options.host = "game.example.com";
  EXPECT_TRUE(CurlClient(options).AddressAllowed());
}

TEST_F(GameServerClientTest, KeepsOneConnectionAliveAcrossCalls) {
  server_.Answer(200, R"({"user":{"id":"u1"}})");
  for (int i = 0; i < 6; ++i) ASSERT_TRUE(Run(client_->GetAccount(BearerSession())).Ok());
  server_.Answer(200, "{}");
  ASSERT_TRUE(Run(client_->UpdateAccount(BearerSession(), "n", std::nullopt)).Ok());
  std::set<int> ports;
  for (const auto& request : server_.Requests()) ports.insert(request.remotePort);
  EXPECT_EQ(server_.RequestCount(), 7u);
  EXPECT_EQ(ports.size(), 1u) << "every request came over the same TCP connection";
  EXPECT_EQ(client_->ConnectionsOpened(), 1);
}

Engine::Task<void> AwaitAccount(Client* client, std::thread::id* resumedOn, std::string* userId) {
  Result<Account> result = co_await client->GetAccount(BearerSession());
  *resumedOn = std::this_thread::get_id();
  if (result.Ok()) *userId = result.Value().userId;
}

TEST_F(GameServerClientTest, TheQueuesWaitCarriesTheTransferAndTheTaskResumesOnlyWhenTheQueueDrains) {
  server_.Answer(200, R"({"user":{"id":"u-main"}})");
  std::thread::id resumedOn;
  std::string userId;
  Engine::Task<void> task = AwaitAccount(client_.get(), &resumedOn, &userId);
  // No frame runs: the main thread's wait alone sends the request and reads the answer, and the
  // task waits for the drain.
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!host_->Queue().WaitForAction(std::chrono::milliseconds(100)) && std::chrono::steady_clock::now() < limit) {
  }
  ASSERT_FALSE(host_->Queue().Empty());
  EXPECT_EQ(server_.RequestCount(), 1u);
  EXPECT_FALSE(task.IsCompleted());
  host_.Frame();
  ASSERT_TRUE(task.IsCompleted());
  EXPECT_EQ(resumedOn, std::this_thread::get_id());
  EXPECT_EQ(userId, "u-main");
}

TEST_F(GameServerClientTest, APostFromAnotherThreadEndsTheQueuesWaitWhileATransferWaits) {
  server_.SetReply([this](const Received&, httplib::Response& response) {
    server_.Hold();
    response.set_content(R"({"user":{"id":"u1"}})", "application/json");
  });
  Engine::Task<Result<Account>> task = client_->GetAccount(BearerSession());
  ASSERT_TRUE(FramesUntil(host_, [this] { return server_.RequestCount() == 1; }));
  // The answer is held back: only the post can end the wait before its limit.
  std::thread poster([this] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    host_->Queue().Post([] {});
  });
  const auto waiting = std::chrono::steady_clock::now();
  EXPECT_TRUE(host_->Queue().WaitForAction(std::chrono::seconds(20)));
  // Without the wake-up the poll would sleep until the transfer's time-out, ten seconds away.
  EXPECT_LT(std::chrono::steady_clock::now() - waiting, std::chrono::seconds(5));
  poster.join();
  server_.Release();
  EXPECT_TRUE(Finish(host_, std::move(task)).Ok());
}

TEST_F(GameServerClientTest, DestroyingTheClientCompletesItsPendingCallsWithATransportError) {
  server_.SetReply([this](const Received&, httplib::Response& response) {
    server_.Hold();
    response.set_content("{}", "application/json");
  });
  Engine::Task<Result<Account>> running = client_->GetAccount(BearerSession());
  Engine::Task<Result<Account>> waiting = client_->GetAccount(BearerSession());
  ASSERT_TRUE(FramesUntil(host_, [this] { return server_.RequestCount() == 1; }));
  client_.reset();  // aborts the running transfer, drops the waiting call
  for (auto* task : {&running, &waiting}) {
    const auto result = Finish(host_, std::move(*task));
    ASSERT_FALSE(result.Ok());
    EXPECT_TRUE(result.Error().IsTransport());
    EXPECT_EQ(result.Error().message, "the client was closed");
  }
  EXPECT_EQ(server_.RequestCount(), 1u);
}

TEST_F(GameServerClientTest, RetryWaitingAtDestructionIsDroppedAndCompletes) {
  // The random source tells when the retry is being scheduled (a minute ahead).
  CompletionProbe<std::int64_t> scheduled;
  auto options = LoopbackOptions(server_.Port());
  options.retryBaseMs = 30000;
  options.retryJitter = [&scheduled](std::int64_t bound) {
    scheduled.Add(bound);
    return bound;
  };
  client_ = std::make_unique<CurlClient>(options);
  server_.Answer(503, "{}");
  Engine::Task<Result<Account>> task = client_->GetAccount(BearerSession());
  ASSERT_TRUE(FramesUntil(host_, [&scheduled] { return !scheduled.Values().empty(); }));
  client_.reset();
  const auto result = Finish(host_, std::move(task));
  ASSERT_FALSE(result.Ok());
  EXPECT_EQ(result.Error().message, "the client was closed");
  EXPECT_EQ(server_.RequestCount(), 1u);
}

TEST_F(GameServerClientTest, SecretsNeverReachTheLog) {
  CaptureLog log;
  const std::string deviceId = "device-Secret-Kq83xZ";
  // Logins that fail in several ways, and a refresh, carry the key, the device id and a token.
  server_.AnswerInTurn({{503, "{}"}, {401, R"({"code":16,"message":"Server key invalid"})"}});
  (void)Run(client_->AuthenticateDevice(deviceId, true, std::nullopt, {}));
  server_.Answer(200, R"({"token":"garbage"})");
  (void)Run(client_->RefreshSession(kRefreshToken));
  server_.Answer(500, "{}");
  Session session = BearerSession();
  session.authToken = kAuthToken;
  (void)Run(client_->Rpc(session, "r", "{}"));
  auto refused = LoopbackOptions(server_.Port());
  refused.host = "0.0.0.0";
  (void)Finish(host_, CurlClient(refused).AuthenticateDevice(deviceId, true, std::nullopt, {}));
  auto keyless = LoopbackOptions(server_.Port());
  keyless.serverKey.clear();
  CurlClient keylessClient(keyless);

  ASSERT_GE(log.Lines().size(), 4u) << "the failures above are logged";
  const std::string secrets[] = {kServerKey, "dGVzdC1zZXJ2ZXIta2V5LTVkNDE0MDJhYmM0YjJhNzY6", deviceId, kAuthToken,
                                 kRefreshToken};
  for (const auto& line : log.Lines()) {
    for (const auto& secret : secrets) EXPECT_EQ(line.message.find(secret), std::string::npos) << line.message;
  }
}

TEST(GameServerClientSettingsTest, AddressAndKeyComeFromTheSettings) {
  {
    Engine::Settings empty;
    const Engine::Settings* previous = Engine::Settings::SetCurrent(&empty);
    const CurlClient::Options defaults = CurlClient::OptionsFromSettings();
    Engine::Settings::SetCurrent(previous);
    EXPECT_EQ(defaults.scheme, "https");
    EXPECT_EQ(defaults.port, 7350);
    EXPECT_EQ(defaults.host, "");
    EXPECT_EQ(defaults.retryBaseMs, 500);
    EXPECT_EQ(defaults.maxRetries, 4);
    EXPECT_EQ(defaults.timeoutMs, 15000);
  }
  TestServer server;
  TestHost host;
  Engine::Settings settings;
  settings.Set("serverScheme", "http");
  settings.Set("serverHost", "127.0.0.1");
  settings.Set("serverPort", server.Port());
  settings.Set("serverKey", "settings-key-9f8e7d6c5b4a39281706");
  const Engine::Settings* previous = Engine::Settings::SetCurrent(&settings);
  CurlClient client;
  Engine::Settings::SetCurrent(previous);
  ASSERT_TRUE(client.AddressAllowed());
  (void)Finish(host, client.AuthenticateDevice("device-0123456789", true, std::nullopt, {}));
  ASSERT_EQ(server.RequestCount(), 1u);
  // base64("settings-key-9f8e7d6c5b4a39281706:")
  EXPECT_EQ(server.Requests().front().authorization, "Basic c2V0dGluZ3Mta2V5LTlmOGU3ZDZjNWI0YTM5MjgxNzA2Og==");
}

TEST(GameServerClientSocketTest, ClosingTheSocketIsOnlyRecorded) {
  TestServer server;
  CurlClient client(LoopbackOptions(server.Port()));
  EXPECT_FALSE(client.SocketCloseRequested());
  client.CloseSocket();
  EXPECT_TRUE(client.SocketCloseRequested());
  EXPECT_EQ(server.RequestCount(), 0u);
}

TEST(GameServerClientHostTest, ACallWithoutAHostFailsAtOnceInsteadOfHanging) {
  TestServer server;
  CurlClient client(LoopbackOptions(server.Port()));
  Engine::Task<Result<Account>> task = client.GetAccount(BearerSession());
  ASSERT_TRUE(task.IsCompleted());
  const auto result = task.Get();
  ASSERT_FALSE(result.Ok());
  EXPECT_TRUE(result.Error().IsTransport());
  EXPECT_EQ(server.RequestCount(), 0u);
}

TEST(GameServerClientCurrentTest, SetCurrentInstallsAndReturnsThePreviousClient) {
  CurlClient first(LoopbackOptions(1));
  CurlClient second(LoopbackOptions(2));
  Client* original = Client::SetCurrent(&first);
  EXPECT_EQ(Client::Current(), &first);
  EXPECT_EQ(Client::SetCurrent(&second), &first);
  EXPECT_EQ(Client::Current(), &second);
  EXPECT_EQ(Client::SetCurrent(original), &second);
}

// End to end against the loopback game server of the test support.
class CurlClientLoopbackTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server_.Start());
    CurlClient::Options options = LoopbackOptions(server_.Port());
    options.serverKey = server_.ServerKey();
    client_ = std::make_unique<CurlClient>(options);
  }

  template <class T>
  Result<T> Run(Engine::Task<Result<T>> task) {
    return Finish(host_, std::move(task));
  }

  Session Login(const std::string& deviceId) {
    auto session = Run(client_->AuthenticateDevice(deviceId, true, std::nullopt, {}));
    EXPECT_TRUE(session.Ok()) << session.Error().message;
    return session.Ok() ? session.Value() : Session{};
  }

  TestSupport::LoopbackGameServer server_;
  TestHost host_;
  std::unique_ptr<CurlClient> client_;
};

TEST_F(CurlClientLoopbackTest, LoginAccountAndSessionRefresh) {
  const auto first = Run(client_->AuthenticateDevice("device-e2e-0123456789", true, std::nullopt, {}));
  ASSERT_TRUE(first.Ok()) << first.Error().message;
  const Session& session = first.Value();
  EXPECT_TRUE(session.created);
  EXPECT_EQ(std::optional<std::string>(session.userId), server_.UserIdOfDevice("device-e2e-0123456789"));
  EXPECT_EQ(session.expiresAt, server_.Now() + 60);
  EXPECT_FALSE(session.HasExpired(server_.Now()));

  const auto again = Run(client_->AuthenticateDevice("device-e2e-0123456789", false, std::nullopt, {}));
  ASSERT_TRUE(again.Ok()) << again.Error().message;
  EXPECT_FALSE(again.Value().created);
  EXPECT_EQ(again.Value().userId, session.userId);

  ASSERT_TRUE(Run(client_->UpdateAccount(session, std::nullopt, "Shown \"Name\"")).Ok());
  const auto account = Run(client_->GetAccount(session));
  ASSERT_TRUE(account.Ok()) << account.Error().message;
  EXPECT_EQ(account.Value().userId, session.userId);
  EXPECT_EQ(account.Value().username, session.username);
  EXPECT_EQ(account.Value().displayName, "Shown \"Name\"");

  const auto refreshed = Run(client_->RefreshSession(session.refreshToken));
  ASSERT_TRUE(refreshed.Ok()) << refreshed.Error().message;
  EXPECT_EQ(refreshed.Value().userId, session.userId);

  const auto unknown = Run(client_->AuthenticateDevice("device-e2e-unknown-42", false, std::nullopt, {}));
  ASSERT_FALSE(unknown.Ok());
  EXPECT_EQ(unknown.Error().httpStatus, 404);
  EXPECT_EQ(unknown.Error().code, 5);

  auto wrongKey = LoopbackOptions(server_.Port());
  wrongKey.serverKey = "not-the-server-key";
  const auto refused = Finish(host_, CurlClient(wrongKey).AuthenticateDevice("device-e2e-0123456789", true,
                                                                             std::nullopt, {}));
  ASSERT_FALSE(refused.Ok());
  EXPECT_EQ(refused.Error().httpStatus, 401);
  EXPECT_EQ(refused.Error().code, 16);

  server_.AdvanceClock(std::chrono::seconds(61));
  const auto expired = Run(client_->GetAccount(session));
  ASSERT_FALSE(expired.Ok());
  EXPECT_EQ(expired.Error().httpStatus, 401);
}

TEST_F(CurlClientLoopbackTest, LeaderboardRecordsRoundTripWithSixtyFourBitScores) {
  const Session session = Login("device-e2e-board-0001");
  server_.SeedBoard("rank_0", 3, 100, R"({"avatar":1})");
  const auto written =
      Run(client_->WriteLeaderboardRecord(session, "rank_0", 9007199254740993, 7, R"({"avatar":4})", 0));
  ASSERT_TRUE(written.Ok()) << written.Error().message;
  EXPECT_EQ(written.Value().score, 9007199254740993);
  EXPECT_EQ(written.Value().subscore, 7);
  EXPECT_EQ(written.Value().ownerId, session.userId);

  const auto list = Run(client_->ListLeaderboardRecords(session, "rank_0", {session.userId}, 10, ""));
  ASSERT_TRUE(list.Ok()) << list.Error().message;
  ASSERT_EQ(list.Value().records.size(), 4u);
  EXPECT_EQ(list.Value().records[0].ownerId, session.userId);
  EXPECT_EQ(list.Value().records[0].score, 9007199254740993);
  EXPECT_EQ(list.Value().records[0].rank, 1);
  EXPECT_EQ(list.Value().records[0].metadata, R"({"avatar":4})");
  EXPECT_EQ(list.Value().records[1].score, 100);
  EXPECT_EQ(list.Value().records[3].rank, 4);
  ASSERT_EQ(list.Value().ownerRecords.size(), 1u);
  EXPECT_EQ(list.Value().ownerRecords[0].ownerId, session.userId);

  const auto around = Run(client_->ListLeaderboardRecordsAroundOwner(session, "rank_0", session.userId, 3));
  ASSERT_TRUE(around.Ok()) << around.Error().message;
  ASSERT_FALSE(around.Value().records.empty());
  EXPECT_EQ(around.Value().records[0].ownerId, session.userId);

  const auto missing = Run(client_->WriteLeaderboardRecord(session, "no_such_board", 1, 0, "", 0));
  ASSERT_FALSE(missing.Ok());
  EXPECT_EQ(missing.Error().httpStatus, 404);

  ASSERT_TRUE(Run(client_->DeleteLeaderboardRecord(session, "rank_0")).Ok());
  EXPECT_EQ(server_.RecordCount("rank_0", session.userId), 0);
}

TEST_F(CurlClientLoopbackTest, StorageAndRemoteProceduresRoundTrip) {
  const Session session = Login("device-e2e-storage-0001");
  StorageObject object;
  object.collection = "progress";
  object.key = "main";
  object.value = R"({"level":3})";
  const auto acks = Run(client_->WriteStorageObjects(session, {object}));
  ASSERT_TRUE(acks.Ok()) << acks.Error().message;
  ASSERT_EQ(acks.Value().size(), 1u);
  EXPECT_FALSE(acks.Value()[0].version.empty());
  const auto read = Run(client_->ReadStorageObjects(session, {StorageObjectId{"progress", "main", session.userId}}));
  ASSERT_TRUE(read.Ok()) << read.Error().message;
  ASSERT_EQ(read.Value().size(), 1u);
  EXPECT_EQ(Json::parse(read.Value()[0].value), Json::parse(object.value));
  EXPECT_EQ(read.Value()[0].version, acks.Value()[0].version);

  const auto none = Run(client_->ReadStorageObjects(session, {StorageObjectId{"progress", "absent", session.userId}}));
  ASSERT_TRUE(none.Ok()) << none.Error().message;
  EXPECT_TRUE(none.Value().empty());

  const auto noRoom = Run(client_->Rpc(session, "GetTournamentRoom", std::nullopt));
  ASSERT_TRUE(noRoom.Ok()) << noRoom.Error().message;
  EXPECT_EQ(noRoom.Value(), "");
  const std::string join = Json{{"time", 60}, {"metaData", R"({"name":"me"})"}, {"maxScore", 10}}.dump();
  const auto joined = Run(client_->Rpc(session, "jointournamentroom", join));
  ASSERT_TRUE(joined.Ok()) << joined.Error().message;
  const Json room = Json::parse(joined.Value(), nullptr, false);
  ASSERT_TRUE(room.is_object()) << joined.Value();
  EXPECT_EQ(room.value("collection", ""), "tournament_rooms");
  const auto bad = Run(client_->Rpc(session, "JoinTournamentRoom", "[1,2]"));
  ASSERT_FALSE(bad.Ok());
  EXPECT_EQ(bad.Error().httpStatus, 400);
  EXPECT_EQ(bad.Error().code, 3);
}

// A remote procedure with a payload (a race score) is sent once: neither a retried status nor a
// kept-alive connection found closed sends it again, so the server never counts it twice. Calls
// without a payload are still retried.
TEST_F(CurlClientLoopbackTest, ARemoteProcedureWithAPayloadIsNeverSentAgainByTheClient) {
  const Session session = Login("device-e2e-rpc-once-0001");
  const std::string join = Json{{"time", 3600}, {"metaData", "{}"}, {"maxScore", 30}}.dump();
  const auto joined = Run(client_->Rpc(session, "JoinTournamentRoom", join));
  ASSERT_TRUE(joined.Ok()) << joined.Error().message;
  const std::string key = Json::parse(joined.Value()).value("key", "");
  const std::string score = Json{{"score", 2}, {"key", key}, {"uploadId", ""}}.dump();
  const auto scoreOnServer = [this, &session] {
    const auto room = server_.RoomOf(session.userId);
    return room.has_value() && !room->players.empty() ? room->players.front().score : -1;
  };

  struct Case {
    const char* name;
    std::function<void()> arrange;
  };
  const Case cases[] = {
      {"a retried status", [this] { server_.FailNext(1, 503, "/v2/rpc/"); }},
      {"a kept-alive connection closed without an answer",
       [this, &session] {
         ASSERT_TRUE(Run(client_->GetAccount(session)).Ok());  // a connection to reuse
         server_.DropNext(1, "/v2/rpc/");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.arrange();
    server_.ClearRequests();
    const auto sent = Run(client_->Rpc(session, "AddScoreTournamentRoom", score));
    EXPECT_FALSE(sent.Ok());
    EXPECT_EQ(server_.RequestsTo("/v2/rpc/").size(), 1u) << "sent once";
    server_.ClearFaults();
  }
  EXPECT_EQ(scoreOnServer(), 0);
  ASSERT_TRUE(Run(client_->Rpc(session, "AddScoreTournamentRoom", score)).Ok());
  EXPECT_EQ(scoreOnServer(), 2);

  server_.ClearRequests();
  server_.FailNext(1, 503, "/v2/rpc/");
  EXPECT_TRUE(Run(client_->Rpc(session, "GetTournamentRoom", std::nullopt)).Ok());
  EXPECT_EQ(server_.RequestsTo("/v2/rpc/").size(), 2u) << "a call without a payload is retried";
}

TEST_F(CurlClientLoopbackTest, InjectedFaultsAreRetriedOrReported) {
  const Session session = Login("device-e2e-faults-0001");
  server_.ClearRequests();
  server_.FailNext(2, 503, "/v2/account");
  const auto recovered = Run(client_->GetAccount(session));
  ASSERT_TRUE(recovered.Ok()) << recovered.Error().message;
  EXPECT_EQ(server_.RequestsTo("/v2/account").size(), 3u);

  server_.ClearRequests();
  server_.FailNext(10, 500, "/v2/account");
  const auto failed = Run(client_->GetAccount(session));
  ASSERT_FALSE(failed.Ok());
  EXPECT_EQ(failed.Error().httpStatus, 500);
  EXPECT_EQ(server_.RequestsTo("/v2/account").size(), 5u);
  server_.ClearFaults();

  // A kept-alive connection closed without any answer is tried once more on a fresh connection
  // (libcurl does so for a connection that may simply have gone stale); a second drop fails.
  server_.ClearRequests();
  server_.DropNext(1, "/v2/account");
  EXPECT_TRUE(Run(client_->GetAccount(session)).Ok());
  EXPECT_EQ(server_.RequestsTo("/v2/account").size(), 2u);
  server_.DropNext(2, "/v2/account");
  const auto dropped = Run(client_->GetAccount(session));
  ASSERT_FALSE(dropped.Ok());
  EXPECT_TRUE(dropped.Error().IsTransport());

  for (const bool malformed : {true, false}) {
    if (malformed) {
      server_.AnswerMalformedNext(1, "/v2/account");
    } else {
      server_.AnswerEmptyNext(1, "/v2/account");
    }
    const auto unreadable = Run(client_->GetAccount(session));
    ASSERT_FALSE(unreadable.Ok());
    EXPECT_TRUE(unreadable.Error().IsTransport());
    EXPECT_EQ(unreadable.Error().answerStatus, 200);
  }
  EXPECT_TRUE(Run(client_->GetAccount(session)).Ok());
}

}  // namespace
