/*
 * Prepares data store tests that need level progress, a wallet and leaderboards, and puts the
 * replaced global sources back afterwards. The constructor installs the test's preferences,
 * resources and clock before it writes preferences or creates components, so that those steps work
 * on the test's sources. A test then adds level lists with AddGroup, calls LogIn if it needs a
 * session, and reads the resulting leaderboard traffic with BoardCalls.
 */
#pragma once

#include "engine/date_time.h"
#include "engine/node.h"
#include "engine/prefs_store.h"
#include "engine/resource_store.h"
#include "game/core/prefs_helper.h"
#include "game/data/database.h"
#include "game/data/game_server_manager.h"
#include "game/data/item_extensions.h"
#include "game/data/wallet.h"
#include "game/data/level_data_group.h"
#include "tests/game/util/cipher_fixture.h"
#include "tests/support/capture_log.h"
#include "tests/support/fake_device.h"
#include "tests/support/fake_game_server_client.h"
#include "tests/support/test_host.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace DatabaseTests {

using Fenra::Classes::LevelCompleteStat;
using Fenra::Classes::LevelData;
using Fenra::Classes::LevelDataList;
using Mode = Enums::GameMode::GameMode;

// A progress record with the given stats ({"Point", 120}, ...).
inline std::shared_ptr<LevelData> Record(std::string levelID, int levelIndex, Status status,
                                         const std::vector<std::pair<std::string, int>>& stats = {}) {
  auto record = std::make_shared<LevelData>();
  record->levelID = std::move(levelID);
  record->levelIndex = levelIndex;
  record->status = status;
  // Both lists are created empty, so a record without stats holds an empty list instead of none,
  // and the push_back below has a list to append to.
  record->completeStats.emplace();
  record->rewards.emplace();
  for (const auto& [name, count] : stats) {
    auto stat = std::make_shared<LevelCompleteStat>();
    stat->statName = name;
    stat->count = count;
    record->completeStats->push_back(std::move(stat));
  }
  return record;
}

// A progress list built from a fixed template on Initialize; onSave runs just before each save.
class FixedGroup final : public Fenra::GameMode::LevelDataGroup {
 public:
  LevelDataList initialRecords;
  std::function<void()> onSave;
  // The list is replaced, not extended, so calling this again drops entries added in between. The
  // template must be set before this runs.
  void Initialize() override { levelDatas = initialRecords; }
  void Save() override {
    // An empty std::function throws when called, so a test that sets no hook must skip it.
    if (onSave) onSave();
    LevelDataGroup::Save();
  }
};

// The data store with the shipped tables, an in-memory preferences store, the wallet reloaded from
// it, and a game-server manager over the scriptable fake server (not logged in until LogIn).
class DatabaseFixture : public ::testing::Test {
 protected:
  DatabaseFixture() {
    // SetCurrent returns the source it replaces, which the destructor needs to restore it.
    previousStore_ = Engine::PrefsStore::SetCurrent(&store_);
    previousResources_ = Engine::ResourceStore::SetCurrent(&resources_);
    previousClock_ = Engine::DateTimeSource::SetCurrent(&clock_);
    // The wallet is static and outlives a single test, so counts from an earlier one are dropped
    // once the new preferences are current.
    Fenra::Database::Wallet::Wallet::Unload();
    Fenra::PrefsHelper::SetSelectedLanguage(37);
    Fenra::PrefsHelper::SetSelectedAvatar(7);
    storeNode_ = host_->CreateNode("Database");
    database_ = storeNode_->AddComponent<Fenra::Database::Database>();
    server_ = host_->CreateNode("GameServerManager")->AddComponent<Fenra::Database::GameServerManager>();
    // The manager and the fake server read the same time, separate from the manual clock_.
    server_->unixTimeSource = [this] { return fake_.Now(); };
    // The boards the server is configured with (each keeps the best score).
    for (int rank = 0; rank < Fenra::Database::Database::RankBoardCount; ++rank) {
      fake_.AddLeaderboard(Fenra::Database::Database::RankLeaderboardID(rank));
    }
    for (const std::string_view board : Fenra::Database::Database::CategoryBoards) fake_.AddLeaderboard(std::string(board));
  }
  // The wallet is unloaded while the test's preferences are still current; the sources then go
  // back in reverse order.
  ~DatabaseFixture() override {
    Fenra::Database::Wallet::Wallet::Unload();
    Engine::DateTimeSource::SetCurrent(previousClock_);
    Engine::ResourceStore::SetCurrent(previousResources_);
    Engine::PrefsStore::SetCurrent(previousStore_);
  }

  // Logs the device in (display name "Ayla") and forgets the login's calls.
  void LogIn() {
    // The account is registered under the device's identifier before the login, so the login can
    // find it already named.
    const auto account = fake_.AddAccount(TestSupport::FakeDevice::kDefaultIdentifier);
    fake_.SetDisplayName(account.userId, "Ayla");
    auto login = server_->Initialize();
    host_.Frames(3);
    // A failing ASSERT leaves only this helper; the calling test carries on unless it checks for
    // fatal failures.
    ASSERT_TRUE(login.IsCompleted());
    const auto result = login.Get();
    ASSERT_TRUE(result.Ok());
    ASSERT_TRUE(server_->clientActive);
    fake_.ClearCalls();
    log_.Clear();
  }

  std::string UserId() const { return server_->Account() ? server_->Account()->userId : ""; }

  // The records are only stored as the template here; the list itself is filled when Initialize
  // runs.
  FixedGroup* AddGroup(const std::string& name, Mode mode, std::string groupID, LevelDataList records) {
    auto* group = storeNode_->AddChild(name)->AddComponent<FixedGroup>();
    group->gameMode = mode;
    group->groupID = std::move(groupID);
    group->initialRecords = std::move(records);
    return group;
  }

  // The methods and boards of the leaderboard calls, in call order: "write rank_1 130", "delete rank_0".
  std::vector<std::string> BoardCalls() const {
    std::vector<std::string> calls;
    for (const auto& call : fake_.Calls()) {
      if (call.method == "WriteLeaderboardRecord") {
        calls.push_back("write " + call.args["leaderboardId"].get<std::string>() + " " +
                        std::to_string(call.args["score"].get<std::int64_t>()));
      } else if (call.method == "DeleteLeaderboardRecord") {
        calls.push_back("delete " + call.args["leaderboardId"].get<std::string>());
      }
    }
    return calls;
  }

  template <class T>
  static T Finish(Engine::Task<T>& task) {
    // No frames are run here, so the caller must have advanced the host until the task is done.
    EXPECT_TRUE(task.IsCompleted());
    return task.Get();
  }

  TestSupport::CaptureLog log_;
  GameTests::ScopedPassphrase passphrase_;
  Engine::PrefsStore store_;
  Engine::ResourceStore resources_{Engine::ResourceStore::DefaultRoot()};
  Engine::ManualDateTimeSource clock_{*Engine::DateTime::Make(2030, 4, 5, 6, 7, 8)};
  TestSupport::FakeDevice device_;
  TestSupport::FakeGameServerClient fake_;
  // Declared after the sources and the fakes, so it is destroyed before them and its components
  // never outlive what they use.
  TestSupport::TestHost host_;
  Engine::PrefsStore* previousStore_ = nullptr;
  Engine::ResourceStore* previousResources_ = nullptr;
  const Engine::DateTimeSource* previousClock_ = nullptr;
  Engine::Node* storeNode_ = nullptr;
  Fenra::Database::Database* database_ = nullptr;
  Fenra::Database::GameServerManager* server_ = nullptr;
};

}  // namespace DatabaseTests
