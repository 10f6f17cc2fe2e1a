/*
 * Checks how TrackingServerManager chooses server settings, gets a client and a session from that
 * choice, and keeps the account view that follows a login. The tests build their managers through
 * the fixture, which fills the fields on an inactive node and then wakes it, and pass asynchronous
 * calls to Await, which runs host frames until the task ends. One fake client, log and host serve
 * all managers of a test. The manager also registers a single static instance, so a test that
 * wants a fresh one must first destroy the old node and run a frame.
 */
#include "tracking/server/tracking_server_manager.h"

#include "engine/host.h"
#include "engine/node.h"
#include "engine/settings.h"
#include "tests/support/capture_log.h"
#include "tests/support/fake_device.h"
#include "tests/support/fake_game_server_client.h"
#include "tests/support/test_host.h"
#include "tests/tracking/server/tracking_stores.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

// The manager on a test host with the scriptable client: its scene values, its single instance,
// its client and the account view.
namespace {

using FenraStudio::FenraTrackingSystem::Server::TrackingServerManager;
using FenraStudio::FenraTrackingSystem::Server::TrackingServerSettings;
using FenraStudio::FenraTrackingSystem::Server::UserMetadata;
using ServerType = TrackingServerManager::ServerType;
using TestSupport::FakeGameServerClient;

// GoogleTest builds a new fixture for each test, so log counts, call counts and stores start
// afresh. Within one test they carry over from manager to manager.
class TrackingServerManagerTest : public ::testing::Test {
 protected:
  // A manager built as a scene does: its values set while its node is inactive, then woken.
  TrackingServerManager* NewManager(ServerType type = ServerType::Development) {
    Engine::Node* node = host_->CreateNode("TrackingServerManager");
    // AddComponent on an active node would wake the manager at once, before its type, settings and
    // clock below are in place.
    node->SetActive(false);
    auto* manager = node->AddComponent<TrackingServerManager>();
    manager->_serverType = type;
    // The three settings differ in port and key, so a mix-up between them shows in a comparison.
    manager->_developmentSettings = TrackingServerSettings("http", "127.0.0.1", 7001, "dev-key");
    manager->_testSettings = TrackingServerSettings("http", "127.0.0.1", 7002, "test-key");
    manager->_productionSettings = TrackingServerSettings("https", "tracking.example.test", 7003, "prod-key");
    // The manager reads the time from the fake, so both go by one clock. The lambda holds the
    // fixture's address and must not outlive it.
    manager->unixTimeSource = [this] { return fake_.Now(); };
    node->SetActive(true);
    return manager;
  }

  // A manager on the scriptable client.
  TrackingServerManager* NewFakeManager() {
    TrackingServerManager* manager = NewManager();
    manager->SetClient(&fake_);
    return manager;
  }

  template <class T>
  T Await(Engine::Task<T> task) {
    // EXPECT is used because the ASSERT macros return without a value, which a function returning
    // T does not allow.
    EXPECT_TRUE(host_->RunUntil([&task] { return task.IsCompleted(); }, 5.0)) << "the task did not finish";
    return task.Get();
  }

  // Members are destroyed in reverse order: host_ goes first, while fake_, which managers use as
  // client and clock, still exists. Keep host_ last.
  TestSupport::CaptureLog log_;
  TestSupport::TrackingStores stores_;
  FakeGameServerClient fake_;
  TestSupport::FakeDevice device_;
  TestSupport::TestHost host_;
};

TEST_F(TrackingServerManagerTest, TheServerTypeSelectsItsSettingsAndOnlyTheThreeNamesParse) {
  TrackingServerManager* manager = NewManager();
  struct Case {
    ServerType type;
    const TrackingServerSettings* expected;
  };
  // The expected values are addresses, so ServerSettings must return the manager's own field and
  // not an equal copy. The casts to 5 and -1 give values on both sides of the named ones, which
  // must select nothing.
  const Case cases[] = {
      {ServerType::Development, &manager->_developmentSettings},
      {ServerType::Test, &manager->_testSettings},
      {ServerType::Production, &manager->_productionSettings},
      {static_cast<ServerType>(5), nullptr},
      {static_cast<ServerType>(-1), nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    // The type changes on a manager that is already awake, so the choice has to be made at each
    // call.
    manager->_serverType = c.type;
    EXPECT_EQ(manager->ServerSettings(), c.expected);
  }

  struct Name {
    const char* text;
    std::optional<ServerType> expected;
  };
  // Matching is exact: "production" differs from a valid name by one capital and still gives no
  // value, as does empty text.
  const Name names[] = {
      {"Development", ServerType::Development}, {"Test", ServerType::Test}, {"Production", ServerType::Production},
      {"production", std::nullopt},             {"Staging", std::nullopt},  {"", std::nullopt},
  };
  for (const Name& n : names) {
    SCOPED_TRACE(n.text);
    EXPECT_EQ(TrackingServerManager::ParseServerType(n.text), n.expected);
  }
}

TEST_F(TrackingServerManagerTest, TheSettingsGiveTheServerAndItsType) {
  Engine::Settings settings;
  settings.Set("trackingServerType", "Production");
  settings.Set("trackingServerScheme", "https");
  settings.Set("trackingServerHost", "tracking.example.test");
  settings.Set("trackingServerPort", 8443);
  settings.Set("trackingServerKey", "configured-key");
  // Installs the address of a local object and keeps the earlier one, which is put back at the end
  // before the local goes out of scope. Later Set calls on it are seen without installing it
  // again.
  const Engine::Settings* previous = Engine::Settings::SetCurrent(&settings);
  EXPECT_EQ(TrackingServerManager::ServerTypeFromSettings(), ServerType::Production);
  EXPECT_EQ(TrackingServerSettings::FromSettings(),
            TrackingServerSettings("https", "tracking.example.test", 8443, "configured-key"));
  // A name that does not parse still yields a ServerType, but one that selects no settings, so the
  // manager built from it answers null.
  settings.Set("trackingServerType", "Somewhere");
  const TrackingServerManager* manager = NewManager(TrackingServerManager::ServerTypeFromSettings());
  EXPECT_EQ(manager->ServerSettings(), nullptr);
  Engine::Settings::SetCurrent(previous);
}

// Without settings there is no client: the one error is logged when the client would be made, and
// every call answers an error that says why instead of failing otherwise.
TEST_F(TrackingServerManagerTest, AServerTypeOutsideTheThreeLeavesNoClientAndEveryCallSaysSo) {
  TrackingServerManager* manager = NewManager(static_cast<ServerType>(5));
  EXPECT_EQ(manager->Client(), nullptr);
  ASSERT_EQ(log_.CountErrors(), 1);
  EXPECT_TRUE(log_.Contains("CreateClient() --> the server type 5 selects no server settings", Engine::LogLevel::Error));

  const auto session = Await(manager->GetSessionAsync(false));
  ASSERT_FALSE(session.Ok());
  EXPECT_NE(session.Error().message.find("the server type 5 selects no server settings"), std::string::npos);
  const auto login = Await(manager->AuthenticateAsGuestAsync(true));
  ASSERT_FALSE(login.Ok());
  // Both calls carry the same message, so the reason does not depend on which call was made.
  EXPECT_EQ(login.Error().message, session.Error().message);
  // Still the one error from before: the two failed calls report through their results and add no
  // error line.
  EXPECT_EQ(log_.CountErrors(), 1);
  EXPECT_EQ(fake_.ServerCallCount(), 0);
}

TEST_F(TrackingServerManagerTest, TheManagerMakesItsOwnClientAndASetClientReplacesIt) {
  TrackingServerManager* manager = NewManager(ServerType::Production);
  ASSERT_NE(manager->Client(), nullptr);
  EXPECT_NE(manager->Client(), &fake_);
  manager->SetClient(&fake_);
  EXPECT_EQ(manager->Client(), &fake_);
  // The login must reach the replacement, which the fake's count of one AuthenticateDevice call
  // proves.
  const auto session = Await(manager->AuthenticateAsGuestAsync(true));
  ASSERT_TRUE(session.Ok()) << session.Error().message;
  EXPECT_EQ(fake_.CallCount("AuthenticateDevice"), 1);
}

TEST_F(TrackingServerManagerTest, ASecondManagerDestroysItsOwnNodeAndTheFirstStaysTheInstance) {
  TrackingServerManager* first = NewManager();
  EXPECT_EQ(TrackingServerManager::Instance(), first);
  TrackingServerManager* second = NewManager();
  // The second manager is only marked for destruction here, so it and its node can still be read
  // until the next frame removes them.
  Engine::Node* secondNode = second->GetNode();
  EXPECT_TRUE(secondNode->DestroyRequested());
  EXPECT_EQ(second->Client(), nullptr) << "the second one made a client";
  host_.Frame();
  EXPECT_EQ(TrackingServerManager::Instance(), first);
  // Both nodes have the same name, so this lookup finds the first one's node once the second is
  // gone.
  EXPECT_EQ(host_->Find("TrackingServerManager"), first->GetNode());

  Engine::Destroy(first->GetNode());
  host_.Frame();
  EXPECT_EQ(TrackingServerManager::Instance(), nullptr);
  EXPECT_EQ(host_->Find("TrackingServerManager"), nullptr);
  // This works only if the destroyed manager gave up the instance; otherwise the third would give
  // way as the second did.
  TrackingServerManager* third = NewManager();
  EXPECT_EQ(TrackingServerManager::Instance(), third);
}

// A failed account fetch, or a failed login in front of it, is one error line with the error's
// text and never the token, and the answer false; the view stays as it was.
TEST_F(TrackingServerManagerTest, AFailedAccountFetchLogsWhyAndAnswersFalse) {
  struct Case {
    const char* name;
    bool withSession;
    const char* failingMethod;
    const char* expectedLine;
  };
  // The first case passes a session, so the refresh goes straight to GetAccount. The second passes
  // none and has no earlier login, so the refresh must authenticate first and fails there. Both
  // end in the same line.
  const Case cases[] = {
      {"the fetch fails", true, "GetAccount",
       "Couldn't retrieve user information! --> GameServerError (HTTP 500, code 13): database down"},
      {"the login in front fails", false, "AuthenticateDevice",
       "Couldn't retrieve user information! --> GameServerError (HTTP 500, code 13): database down"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TrackingServerManager* manager = NewFakeManager();
    std::optional<Platform::GameServer::Session> session;
    if (c.withSession) {
      const auto login = Await(manager->AuthenticateAsGuestAsync(true));
      ASSERT_TRUE(login.Ok()) << login.Error().message;
      session = login.Value();
    }
    // Drops what the login above may have logged, so the exact comparison below sees just the
    // refresh.
    log_.Clear();
    fake_.FailNext(c.failingMethod, FakeGameServerClient::ServerError(500, 13, "database down"));
    EXPECT_FALSE(Await(manager->RefreshLocalUserInformationAsync(session)));
    EXPECT_EQ(log_.Errors(), std::vector<std::string>{c.expectedLine});
    for (const auto& issued : fake_.IssuedSessions()) EXPECT_FALSE(log_.Contains(issued.authToken));
    EXPECT_FALSE(manager->ApiAccount().has_value());
    EXPECT_FALSE(manager->UserInfo().has_value());
    // Without this the manager of the next case would find an instance in place and destroy its
    // own node.
    Engine::Destroy(manager->GetNode());
    host_.Frame();
  }
}

TEST_F(TrackingServerManagerTest, AFetchedAccountRefreshesTheViewAndItsMetadata) {
  TrackingServerManager* manager = NewFakeManager();
  const auto login = Await(manager->AuthenticateAsGuestAsync(true));
  ASSERT_TRUE(login.Ok()) << login.Error().message;
  // Without a session passed, the current one is used: no second login.
  ASSERT_TRUE(Await(manager->RefreshLocalUserInformationAsync(std::nullopt)));
  EXPECT_EQ(fake_.CallCount("AuthenticateDevice"), 1);
  ASSERT_TRUE(manager->UserInfo().has_value());
  EXPECT_EQ(manager->UserInfo()->id, login.Value().userId);
  EXPECT_EQ(manager->UserInfo()->username, login.Value().username);
  EXPECT_EQ(manager->UserMetadata(), UserMetadata{});

  // A new account record updates the view in place.
  Platform::GameServer::Account renamed = *manager->ApiAccount();
  renamed.username = "renamed";
  renamed.metadata = "not an object";
  // Clears the metadata first, so the default value found below must come from SetApiAccount
  // reading the new record, whose text is no JSON object.
  manager->SetUserMetadata(std::nullopt);
  manager->SetApiAccount(renamed);
  EXPECT_EQ(manager->UserInfo()->ToString(), "id: " + login.Value().userId + ", username: renamed");
  EXPECT_EQ(manager->UserMetadata(), UserMetadata{});
}

// The tracker asks for a session before each call, through a provider that holds the manager.
TEST_F(TrackingServerManagerTest, TheTrackersSessionProviderCanBeTheManagersGetSession) {
  TrackingServerManager* manager = NewFakeManager();
  const FenraStudio::FenraTrackingSystem::InstallTracking::Utilities::SessionProvider provider = [manager] {
    return manager->GetSessionAsync(false);
  };
  // The account is registered beforehand because the provider passes false; the tests that pass
  // true log in without this step.
  fake_.AddAccount(TestSupport::FakeDevice::kDefaultIdentifier);
  const auto first = Await(provider());
  ASSERT_TRUE(first.Ok()) << first.Error().message;
  const auto second = Await(provider());
  ASSERT_TRUE(second.Ok()) << second.Error().message;
  // The same token and a single authentication show that the second request reuses the first
  // session.
  EXPECT_EQ(second.Value().authToken, first.Value().authToken);
  EXPECT_EQ(fake_.CallCount("AuthenticateDevice"), 1);
}

}  // namespace
