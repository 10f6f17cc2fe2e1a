/*
 * Runs the game manager's game-server start-up against a fake server and checks whether the race
 * module was initialized. Each case builds its own stores, device, server and race module, then a
 * host with the two managers, and runs the host until the start-up task completes. The outcome is
 * read from the fake race module's call counter and from the server manager's active flag, which
 * have to agree.
 */
#include "game/core/game_manager.h"

#include "engine/prefs_store.h"
#include "game/data/game_server_manager.h"
#include "platform/game_server/credential_store.h"
#include "tests/support/capture_log.h"
#include "tests/support/fake_device.h"
#include "tests/support/fake_game_server_client.h"
#include "tests/support/fake_race_module.h"
#include "tests/support/temp_directory.h"
#include "tests/support/test_host.h"

#include <gtest/gtest.h>

namespace {

using TestSupport::FakeGameServerClient;

// The race module reads the player's room once the game-server login has succeeded, and never
// after a failed one.
TEST(GameManagerRaceTest, TheRaceModuleIsInitializedOnlyAfterASuccessfulLogin) {
  struct Case {
    const char* name;
    bool loginFails;
    int initialized;
  };
  const Case cases[] = {
      {"the login succeeds", false, 1},
      {"the login fails", true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestSupport::CaptureLog log;
    Engine::PrefsStore prefs;
    Engine::PrefsStore* previousPrefs = Engine::PrefsStore::SetCurrent(&prefs);
    TestSupport::TempDirectory dir("race-start-up");
    Platform::CredentialStore credentials(dir.Path() / "credentials.json");
    Platform::CredentialStore* previousCredentials = Platform::CredentialStore::SetCurrent(&credentials);
    TestSupport::FakeDevice device;
    FakeGameServerClient server;
    TestSupport::FakeRaceModule race;
    {
      // The host sits in an inner block so that it is gone before the previous stores are put back
      // and before the fakes it works with are destroyed.
      TestSupport::TestHost host;
      auto* manager = host->CreateNode("GameServerManager")->AddComponent<Fenra::Database::GameServerManager>();
      // The lambda holds the server by reference, so the server has to outlive the manager.
      manager->unixTimeSource = [&server] { return server.Now(); };
      auto* game = host->CreateNode("GameManager")->AddComponent<Fenra::GameManager>();
      game->SetEnabled(false);  // no start-up sequence of its own
      if (c.loginFails) server.FailNext("AuthenticateDevice", FakeGameServerClient::ServerError(401, 16), 10);
      Engine::Task<void> started = game->InitializeGameServer();
      ASSERT_TRUE(host->RunUntil([&started] { return started.IsCompleted(); }, 5.0));
      EXPECT_EQ(manager->clientActive, !c.loginFails);
      EXPECT_EQ(race.initializeCalls, c.initialized);
    }
    Platform::CredentialStore::SetCurrent(previousCredentials);
    Engine::PrefsStore::SetCurrent(previousPrefs);
  }
}

}  // namespace
