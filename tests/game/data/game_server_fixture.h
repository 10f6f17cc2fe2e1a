#pragma once

#include "engine/date_time.h"
#include "engine/prefs_store.h"
#include "engine/random.h"
#include "engine/task.h"
#include "game/data/game_server_manager.h"
#include "platform/game_server/credential_store.h"
#include "tests/support/capture_log.h"
#include "tests/support/fake_device.h"
#include "tests/support/fake_game_server_client.h"
#include "tests/support/temp_directory.h"
#include "tests/support/test_host.h"

#include <gtest/gtest.h>

#include <memory>

namespace TestSupport {

// A GameServerManager on a test host, talking to the scriptable fake client, with preferences
// and a credential store on disk in a fresh directory, a fixed local clock and a seeded random
// source. The manager's expiry clock is the fake server's clock.
class GameServerFixture : public ::testing::Test {
 protected:
  using Manager = Fenra::Database::GameServerManager;

  GameServerFixture()
      : prefs_(Engine::PrefsStore::Open(dir_ / "prefs.sqlite")),
        credentials_(std::make_unique<Platform::CredentialStore>(dir_ / "credentials.json")) {
    previousPrefs_ = Engine::PrefsStore::SetCurrent(prefs_.get());
    previousCredentials_ = Platform::CredentialStore::SetCurrent(credentials_.get());
    previousClock_ = Engine::DateTimeSource::SetCurrent(&clock_);
    previousRandom_ = Engine::RandomSource::SetCurrent(&random_);
    manager_ = NewManager();
  }
  ~GameServerFixture() override {
    Engine::RandomSource::SetCurrent(previousRandom_);
    Engine::DateTimeSource::SetCurrent(previousClock_);
    Platform::CredentialStore::SetCurrent(previousCredentials_);
    Engine::PrefsStore::SetCurrent(previousPrefs_);
  }

  Manager* NewManager() {
    Manager* manager = host_->CreateNode("GameServerManager")->AddComponent<Manager>();
    manager->unixTimeSource = [this] { return fake_.Now(); };
    return manager;
  }

  // Runs frames until the task has finished; its result.
  template <class T>
  T Await(Engine::Task<T> task) {
    EXPECT_TRUE(host_->RunUntil([&task] { return task.IsCompleted(); }, 5.0)) << "the task did not finish";
    return task.Get();
  }

  // Initialize, expected to succeed.
  void LogIn() {
    const auto result = Await(manager_->Initialize());
    ASSERT_TRUE(result.Ok()) << result.Error().message;
    ASSERT_TRUE(manager_->clientActive);
  }

  CaptureLog log_;
  TempDirectory dir_{"game-server"};
  FakeGameServerClient fake_;
  FakeDevice device_;
  Engine::ManualDateTimeSource clock_{Engine::DateTime::Clamped(2024, 5, 1, 12, 0, 0)};
  Engine::RandomSource random_{1234};
  std::unique_ptr<Engine::PrefsStore> prefs_;
  std::unique_ptr<Platform::CredentialStore> credentials_;
  Engine::PrefsStore* previousPrefs_ = nullptr;
  Platform::CredentialStore* previousCredentials_ = nullptr;
  const Engine::DateTimeSource* previousClock_ = nullptr;
  Engine::RandomSource* previousRandom_ = nullptr;
  TestHost host_;
  Manager* manager_ = nullptr;
};

}  // namespace TestSupport
