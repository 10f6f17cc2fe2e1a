/*
 * Logs the tracking server manager in against an in-process game server and checks the requests,
 * the stored device id and token, and how sessions are reused or renewed. The fixture starts the
 * server, builds a manager aimed at it and runs host frames until an answer arrives. Manager and
 * server share one clock, the server's, so a test makes a session expire by advancing it. Requests
 * are cleared before a measured call, so the counts belong to that call alone.
 */
#include "tracking/server/tracking_server_manager.h"

#include "engine/host.h"
#include "engine/node.h"
#include "tests/support/capture_log.h"
#include "tests/support/fake_device.h"
#include "tests/support/loopback_game_server.h"
#include "tests/support/test_host.h"
#include "tests/support/wall_clock_wait.h"
#include "tests/tracking/server/tracking_stores.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

// The manager with the client it makes itself, against the in-process loopback game server: the
// guest login as the server sees it, where the device id and the token are kept, and the session
// renewal.
namespace {

using FenraStudio::FenraTrackingSystem::Server::TrackingServerManager;
using FenraStudio::FenraTrackingSystem::Server::TrackingServerSettings;
using TestSupport::FakeDevice;
using TestSupport::LoopbackGameServer;

// The path "/v2/account" is the beginning of this one, and requests counted under it include the
// logins. The tests below rely on that when they separate account fetches from logins.
constexpr const char* kLoginPath = "/v2/account/authenticate/device";

// A missing file reads as empty, which lets a test append an optional side file without checking
// for it.
std::string ReadRaw(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class TrackingServerManagerLoopbackTest : public ::testing::Test {
 protected:
  TrackingServerManagerLoopbackTest() {
    // The server comes first because the manager's settings take its port and key. The result is
    // kept and checked in LogIn, since fatal assertions cannot be used in a constructor.
    started_ = server_.Start();
    manager_ = NewManager();
  }
  ~TrackingServerManagerLoopbackTest() override {
    // The manager is destroyed and a frame is run before the server stops, so the manager does not
    // outlive the server it talks to.
    Engine::Destroy(manager_->GetNode());
    host_.Frame();
    server_.Stop();
  }

  // Built as the sample's scene builds it: the development settings name the loopback server.
  TrackingServerManager* NewManager() {
    Engine::Node* node = host_->CreateNode("TrackingServerManager");
    // The node stays inactive while the fields are filled in, so that the manager first becomes
    // active with its settings and clock in place.
    node->SetActive(false);
    auto* manager = node->AddComponent<TrackingServerManager>();
    manager->_serverType = TrackingServerManager::ServerType::Development;
    manager->_developmentSettings = TrackingServerSettings("http", "127.0.0.1", server_.Port(), server_.ServerKey());
    // Expiry is judged by the server's clock, not the machine's, so AdvanceClock ages a session at
    // once and without waiting.
    manager->unixTimeSource = [this] { return server_.Now(); };
    node->SetActive(true);
    return manager;
  }

  // Runs frames until the task has finished; the answers come from the server's thread.
  template <class T>
  T Await(Engine::Task<T> task) {
    // The lambda refers to the local task, which stays alive until Get() takes the result.
    EXPECT_TRUE(TestSupport::RunFramesUntil(host_, [&task] { return task.IsCompleted(); }))
        << "no answer from the loopback server";
    return task.Get();
  }

  // Non-fatal checks are used because the function returns a value: a failed login is reported and
  // gives an empty session, on which the caller's comparisons then fail.
  Platform::GameServer::Session LogIn(bool create) {
    EXPECT_TRUE(started_);
    const auto session = Await(manager_->AuthenticateAsGuestAsync(create));
    EXPECT_TRUE(session.Ok()) << session.Error().message;
    return session.Ok() ? session.Value() : Platform::GameServer::Session{};
  }

  // The device ids of the logins the server saw, in order.
  std::vector<std::string> LoggedInDevices() const {
    std::vector<std::string> ids;
    for (const auto& request : server_.RequestsTo(kLoginPath)) {
      ids.push_back(nlohmann::json::parse(request.body, nullptr, false).value("id", ""));
    }
    return ids;
  }

  TestSupport::CaptureLog log_;
  // The preferences are on the disk because tests open the file a second time or read its bytes.
  // The members below are taken from stores_ and must follow it.
  TestSupport::TrackingStores stores_{TestSupport::TrackingStores::Prefs::OnDisk};
  const std::filesystem::path prefsFile_ = stores_.PrefsFile();
  Engine::PrefsStore& prefs_ = stores_.PrefsStore();
  Platform::CredentialStore& credentials_ = stores_.Credentials();
  FakeDevice device_;
  LoopbackGameServer server_;
  bool started_ = false;
  // Declared after the stores, the device and the server, the host is destroyed before them.
  TestSupport::TestHost host_;
  TrackingServerManager* manager_ = nullptr;
};

// The login goes with the saved device id; without one (or an empty one) the device's identifier
// is taken and saved on the disk before the server hears of it.
TEST_F(TrackingServerManagerLoopbackTest, TheLoginUsesTheSavedDeviceIdOrSavesTheDevicesOwn) {
  struct Case {
    const char* name;
    std::optional<std::string> saved;
    std::string expected;
    int identifierRequests;
  };
  const Case cases[] = {
      {"nothing saved", std::nullopt, FakeDevice::kDefaultIdentifier, 1},
      {"an empty id saved", std::string(), FakeDevice::kDefaultIdentifier, 1},
      {"an id saved", std::string("saved-device-id-0042"), "saved-device-id-0042", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from empty, flushed preferences and a cleared request list, so nothing
    // saved by the case before can answer for it.
    prefs_.DeleteAll();
    if (c.saved.has_value()) prefs_.SetString("AuthenticationDeviceId", *c.saved);
    prefs_.Flush();
    server_.ClearRequests();
    // The device's counter runs on across the cases, so only the difference is compared: 1 when
    // the identifier had to be fetched, 0 when a saved id was used.
    const int before = device_.IdentifierRequests();

    LogIn(true);
    EXPECT_EQ(LoggedInDevices(), std::vector<std::string>{c.expected});
    EXPECT_EQ(device_.IdentifierRequests() - before, c.identifierRequests);
    // A second store opened on the same file shows what has been committed, not what the manager's
    // store holds in memory.
    EXPECT_EQ(Engine::PrefsStore::Open(prefsFile_)->GetString("AuthenticationDeviceId"), c.expected)
        << "not on the disk";
  }
}

TEST_F(TrackingServerManagerLoopbackTest, TheDeviceIdStaysWhenTheDevicesIdentifierChanges) {
  const auto first = LogIn(true);
  device_.SetIdentifier("a-new-identifier-of-the-device");
  // Without the create flag this login depends on the account made by the first one, so the same
  // user id shows that the saved device id was sent.
  const auto second = LogIn(false);
  EXPECT_EQ(LoggedInDevices(), (std::vector<std::string>{FakeDevice::kDefaultIdentifier, FakeDevice::kDefaultIdentifier}));
  EXPECT_EQ(second.userId, first.userId);
  EXPECT_FALSE(server_.UserIdOfDevice("a-new-identifier-of-the-device").has_value());
}

// What the server is sent: the create flag asked for, the one creation variable, no user name.
TEST_F(TrackingServerManagerLoopbackTest, TheLoginSendsTheCreateFlagAndTheLanguageVariable) {
  // The account exists beforehand, so that the login can succeed with the create flag set to false
  // as well.
  server_.CreateAccount(FakeDevice::kDefaultIdentifier);
  for (const bool create : {true, false}) {
    SCOPED_TRACE(create);
    server_.ClearRequests();
    LogIn(create);
    const auto logins = server_.RequestsTo(kLoginPath);
    ASSERT_EQ(logins.size(), 1u);
    const auto flag = logins[0].params.find("create");
    ASSERT_NE(flag, logins[0].params.end());
    EXPECT_EQ(flag->second, create ? "true" : "false");
    EXPECT_EQ(logins[0].params.count("username"), 0u);
    const nlohmann::json body = nlohmann::json::parse(logins[0].body, nullptr, false);
    // The whole object is compared, so an additional variable would fail as surely as a missing
    // one.
    EXPECT_EQ(body.value("vars", nlohmann::json()), nlohmann::json({{"languageTag", "en"}}));
  }
}

TEST_F(TrackingServerManagerLoopbackTest, TheTokenIsInTheCredentialFileAndNotInThePrefs) {
  const auto session = LogIn(true);
  ASSERT_FALSE(session.authToken.empty());
  EXPECT_EQ(manager_->CurrentSession()->authToken, session.authToken);
  // Read from the file itself, to show that the token was written and is not just held in memory.
  const nlohmann::json credentials = nlohmann::json::parse(ReadRaw(credentials_.File()), nullptr, false);
  ASSERT_TRUE(credentials.is_object());
  EXPECT_EQ(credentials.value("AuthenticationToken", ""), session.authToken);

  prefs_.Flush();
  // SQLite in write-ahead mode can keep recent commits in a "-wal" file beside the database, so
  // both files are searched.
  const std::string prefsBytes = ReadRaw(prefsFile_) + ReadRaw(prefsFile_.string() + "-wal");
  // Finding the device id shows that the search works on these bytes; without it, the absence of
  // the token would prove little.
  EXPECT_NE(prefsBytes.find(FakeDevice::kDefaultIdentifier), std::string::npos) << "the device id is not saved";
  EXPECT_EQ(prefsBytes.find(session.authToken), std::string::npos);
  EXPECT_FALSE(prefs_.HasKey("AuthenticationToken"));
  for (const auto& line : log_.Messages()) EXPECT_EQ(line.find(session.authToken), std::string::npos) << line;

  // A second login replaces the stored token.
  server_.AdvanceClock(std::chrono::seconds(5));
  const auto again = LogIn(false);
  // The store must hold the token of the latest login, not the first one.
  EXPECT_EQ(credentials_.Get("AuthenticationToken"), again.authToken);
}

TEST_F(TrackingServerManagerLoopbackTest, ALiveSessionIsReturnedWithoutAServerCall) {
  const auto session = LogIn(true);
  server_.ClearRequests();
  // One second short of a minute the session is still live, while the test of expired sessions
  // advances 61 seconds.
  server_.AdvanceClock(std::chrono::seconds(59));
  const auto current = Await(manager_->GetSessionAsync(false));
  ASSERT_TRUE(current.Ok()) << current.Error().message;
  EXPECT_EQ(current.Value().authToken, session.authToken);
  EXPECT_TRUE(server_.Requests().empty());
}

// After a start the session is not in memory: a guest login without create, whatever token is
// stored, and reauthenticate drops a live session the same way.
TEST_F(TrackingServerManagerLoopbackTest, WithoutASessionInMemoryTheCallLogsInWithoutCreate) {
  const std::string userId = server_.CreateAccount(FakeDevice::kDefaultIdentifier);
  // This token is valid, yet the first pass must still log in: a stored token alone does not count
  // as a session.
  credentials_.Set("AuthenticationToken", server_.IssueAuthToken(userId).value());
  // The order matters: the first pass starts with no session in memory and leaves a live one,
  // which the second pass must drop.
  for (const bool reauthenticate : {false, true}) {
    SCOPED_TRACE(reauthenticate);
    server_.ClearRequests();
    const auto session = Await(manager_->GetSessionAsync(reauthenticate));
    ASSERT_TRUE(session.Ok()) << session.Error().message;
    EXPECT_EQ(session.Value().userId, userId);
    const auto logins = server_.RequestsTo(kLoginPath);
    ASSERT_EQ(logins.size(), 1u);
    EXPECT_EQ(logins[0].query, "create=false");
    EXPECT_EQ(server_.RequestsTo("/v2/account").size(), 1u) << "only the login";
  }
}

// An expired session: the stored token's session when that token is still valid (and then the
// account view is fetched), otherwise a new guest login.
TEST_F(TrackingServerManagerLoopbackTest, AnExpiredSessionIsRestoredFromAValidTokenOrReplacedByALogin) {
  // What the credential store holds when the session has run out. Only a fresh token lets the
  // session be restored without a login.
  enum class Stored { FreshToken, TheExpiredToken, Nothing, Unreadable };
  struct Case {
    const char* name;
    Stored stored;
    bool restored;
  };
  const Case cases[] = {
      {"a fresh token is stored", Stored::FreshToken, true},
      {"the expired token is stored", Stored::TheExpiredToken, false},
      {"no token is stored", Stored::Nothing, false},
      {"the stored token cannot be read", Stored::Unreadable, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Every case begins with its own login, so that there is a session in memory to expire.
    const auto first = LogIn(true);
    // Cleared so that user info found later can only come from a fetch made during the renewal.
    manager_->SetUserInfo(std::nullopt);
    server_.AdvanceClock(std::chrono::seconds(61));
    std::string stored;
    // Issued after the clock has moved, so this token is still valid when the session in memory is
    // not.
    if (c.stored == Stored::FreshToken) stored = server_.IssueAuthToken(first.userId).value();
    if (c.stored == Stored::TheExpiredToken) stored = first.authToken;
    if (c.stored == Stored::Unreadable) stored = "not-a-token";
    // Written after the login, which stores its own token and would otherwise replace the one
    // under test.
    credentials_.Set("AuthenticationToken", stored);
    server_.ClearRequests();

    const auto renewed = Await(manager_->GetSessionAsync(false));
    ASSERT_TRUE(renewed.Ok()) << renewed.Error().message;
    EXPECT_EQ(renewed.Value().userId, first.userId);
    EXPECT_FALSE(renewed.Value().HasExpired(server_.Now()));
    EXPECT_EQ(manager_->CurrentSession()->authToken, renewed.Value().authToken);
    const auto logins = server_.RequestsTo(kLoginPath);
    // The account count includes the logins, so they are subtracted: a restored session gives 1 -
    // 0 = 1 fetch, a new login 1 - 1 = 0.
    const auto fetches = server_.RequestsTo("/v2/account").size() - logins.size();
    if (c.restored) {
      EXPECT_EQ(renewed.Value().authToken, stored);
      // Only the authentication token is stored, so a session rebuilt from it has no refresh
      // token.
      EXPECT_TRUE(renewed.Value().refreshToken.empty());
      EXPECT_TRUE(logins.empty());
      EXPECT_EQ(fetches, 1u);
      ASSERT_TRUE(manager_->UserInfo().has_value()) << "the account view was not refreshed";
      EXPECT_EQ(manager_->UserInfo()->id, first.userId);
      EXPECT_TRUE(manager_->UserInfo()->CreateTime().has_value());
    } else {
      ASSERT_EQ(logins.size(), 1u);
      EXPECT_EQ(logins[0].query, "create=false");
      EXPECT_EQ(fetches, 0u);
      // The new login also replaces whatever unusable token was stored.
      EXPECT_EQ(credentials_.Get("AuthenticationToken"), renewed.Value().authToken);
    }
  }
}

}  // namespace
