/*
 * Sends profile updates through a curl client over HTTP to a server run by the test itself, then
 * reads that server's boards to see what arrived. The fixture makes its own prefs, resources,
 * credentials, random source and client the current ones and puts the earlier ones back at the
 * end. A test logs in first, because the user id it gets names the board rows, then sets the
 * popularity, awaits the update and looks up the player's row. Waiting means running frames until
 * the task reports that it is done.
 */
#include "engine/date_time.h"
#include "engine/prefs_store.h"
#include "engine/random.h"
#include "engine/resource_store.h"
#include "game/core/prefs_helper.h"
#include "game/data/database.h"
#include "game/data/game_server_manager.h"
#include "game/data/item_extensions.h"
#include "game/data/wallet.h"
#include "platform/game_server/credential_store.h"
#include "platform/game_server/curl_client.h"
#include "tests/game/util/cipher_fixture.h"
#include "tests/support/capture_log.h"
#include "tests/support/fake_device.h"
#include "tests/support/loopback_game_server.h"
#include "tests/support/temp_directory.h"
#include "tests/support/test_host.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>

// The data store's profile update over the real HTTP client against the loopback game server.
namespace {

using Fenra::Database::Database;
using Fenra::Database::GameServerManager;
using TestSupport::LoopbackGameServer;
namespace Items = Fenra::Extensions::Database::ExtensionMethods;

class DatabaseProfileLoopbackTest : public ::testing::Test {
 protected:
  // Order matters here: the server is started before its port and key are copied into the client
  // options, and the client is made current before the two components that depend on it are
  // created.
  DatabaseProfileLoopbackTest() {
    previousPrefs_ = Engine::PrefsStore::SetCurrent(&prefs_);
    previousResources_ = Engine::ResourceStore::SetCurrent(&resources_);
    previousCredentials_ = Platform::CredentialStore::SetCurrent(&credentials_);
    previousRandom_ = Engine::RandomSource::SetCurrent(&random_);
    Fenra::Database::Wallet::Wallet::Unload();
    // The first-naming test expects this index back in the row's metadata, as the string "7".
    Fenra::PrefsHelper::SetSelectedAvatar(7);
    // ASSERT macros cannot be used in a constructor, so the outcome is kept and checked in LogIn.
    started_ = server_.Start();
    Platform::GameServer::CurlClient::Options options;
    options.scheme = "http";
    options.host = "127.0.0.1";
    options.port = server_.Port();
    options.serverKey = server_.ServerKey();
    // Without retries, one unanswered request can fail after its 5000 ms, well inside the ten
    // seconds that Await allows.
    options.maxRetries = 0;
    options.timeoutMs = 5000;
    client_ = std::make_unique<Platform::GameServer::CurlClient>(options);
    previousClient_ = Platform::GameServer::Client::SetCurrent(client_.get());
    database_ = host_->CreateNode("Database")->AddComponent<Database>();
    manager_ = host_->CreateNode("GameServerManager")->AddComponent<GameServerManager>();
    // The manager takes its time from the server, so both sides agree on what the time is.
    manager_->unixTimeSource = [this] { return server_.Now(); };
  }
  // The nodes go while their client still exists, and the client stops being the current one
  // before it is freed, so no dangling pointer stays registered. The wallet is unloaded before the
  // earlier services return, which keeps that step on the test's own ones.
  ~DatabaseProfileLoopbackTest() override {
    Engine::Destroy(manager_->GetNode());
    Engine::Destroy(database_->GetNode());
    host_.Frame();
    Platform::GameServer::Client::SetCurrent(previousClient_);
    client_.reset();
    host_.Frame();
    server_.Stop();
    Fenra::Database::Wallet::Wallet::Unload();
    Engine::RandomSource::SetCurrent(previousRandom_);
    Platform::CredentialStore::SetCurrent(previousCredentials_);
    Engine::ResourceStore::SetCurrent(previousResources_);
    Engine::PrefsStore::SetCurrent(previousPrefs_);
  }

  // Runs frames until the task has finished; the answers come from another thread, so this also
  // waits on the wall clock, for at most ten seconds. Nothing here measures time.
  template <class T>
  T Await(Engine::Task<T> task) {
    // A steady clock keeps a change of the system time from shortening or stretching the wait.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!task.IsCompleted() && std::chrono::steady_clock::now() < giveUp) {
      host_.Frame();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_TRUE(task.IsCompleted()) << "no answer from the loopback server";
    return task.Get();
  }

  // Returns an empty id when there is no account. ASSERT macros need a void function, so the
  // caller has to check the id itself.
  std::string LogIn() {
    EXPECT_TRUE(started_);
    const auto result = Await(manager_->Initialize());
    // The streamed message is evaluated only when the expectation fails, so Error() is not asked
    // of a successful result.
    EXPECT_TRUE(result.Ok()) << result.Error().message;
    EXPECT_TRUE(manager_->clientActive);
    return manager_->Account() ? manager_->Account()->userId : "";
  }

  // The player's record on the board, when there is one.
  std::optional<LoopbackGameServer::BoardRecord> RecordOf(const std::string& board, const std::string& userId) const {
    // A missing board and a board without the player both give nullopt; a caller that expects no
    // row cannot tell them apart.
    const auto contents = server_.BoardContents(board);
    if (!contents) return std::nullopt;
    for (const auto& record : *contents) {
      if (record.ownerId == userId) return record;
    }
    return std::nullopt;
  }

  // Members are built in this order and destroyed in reverse: dir_ has to come before
  // credentials_, whose path lies inside it.
  TestSupport::CaptureLog log_;
  GameTests::ScopedPassphrase passphrase_;
  TestSupport::TempDirectory dir_{"database-profile-loopback"};
  TestSupport::FakeDevice device_;
  Engine::PrefsStore prefs_;
  Engine::ResourceStore resources_{Engine::ResourceStore::DefaultRoot()};
  Platform::CredentialStore credentials_{dir_ / "credentials.json"};
  Engine::RandomSource random_{99};
  LoopbackGameServer server_;
  bool started_ = false;
  std::unique_ptr<Platform::GameServer::CurlClient> client_;
  Engine::PrefsStore* previousPrefs_ = nullptr;
  Engine::ResourceStore* previousResources_ = nullptr;
  Platform::CredentialStore* previousCredentials_ = nullptr;
  Engine::RandomSource* previousRandom_ = nullptr;
  Platform::GameServer::Client* previousClient_ = nullptr;
  TestSupport::TestHost host_;
  // Both components are reached through plain pointers and go away with their nodes, which the
  // destructor destroys.
  Database* database_ = nullptr;
  GameServerManager* manager_ = nullptr;
};

// A first naming clears the player's old rows everywhere, yet the league board of the player's
// rank holds their popularity right away, under the new name.
TEST_F(DatabaseProfileLoopbackTest, AFirstNamingKeepsThePlayersPopularityOnTheirLeagueBoard) {
  const std::string userId = LogIn();
  ASSERT_FALSE(userId.empty());
  // Rows of an earlier install: an old rank board and a category board.
  server_.SeedBoard("rank_0", {{userId, "", 40, 0, "{}"}});
  server_.SeedBoard("history", {{userId, "", 75, 0, "{}"}});
  Items::SetCount(ItemType::PopularityPoint, 260);
  const std::string league = Database::RankLeaderboardID(database_->GetRankData(260, 0)->rankID);
  // If 260 points led to rank_0 as well, the checks below would want the same board both to hold
  // the player and to have lost them.
  ASSERT_NE(league, "rank_0");

  EXPECT_TRUE(Await(database_->UpdateProfile("Ayla", true)));

  const auto record = RecordOf(league, userId);
  ASSERT_TRUE(record.has_value()) << league;
  EXPECT_EQ(record->score, 260);
  const nlohmann::json metadata = nlohmann::json::parse(record->metadata);
  EXPECT_EQ(metadata["username"], "Ayla");
  EXPECT_EQ(metadata["avatarIndex"], "7");
  EXPECT_FALSE(RecordOf("rank_0", userId).has_value()) << "the old rank board still lists the player";
  // The two kinds of old row end differently: the one on the rank board is gone, while the one on
  // the category board stays with its 75 replaced by 0.
  const auto history = RecordOf("history", userId);
  ASSERT_TRUE(history.has_value());
  EXPECT_EQ(history->score, 0) << "the old category score was not cleared";
  EXPECT_EQ(log_.CountErrors(), 0) << ::testing::PrintToString(log_.Errors());
}

// A later rename keeps the rows as they are and only refreshes their metadata.
TEST_F(DatabaseProfileLoopbackTest, ARenameKeepsTheLeagueScore) {
  const std::string userId = LogIn();
  Items::SetCount(ItemType::PopularityPoint, 260);
  const std::string league = Database::RankLeaderboardID(database_->GetRankData(260, 0)->rankID);
  ASSERT_TRUE(Await(database_->UpdateProfile("Ayla", true)));
  // The popularity is still 260 here, so a row that the rename had cleared would show as a
  // different score or as no row at all.
  ASSERT_TRUE(Await(database_->UpdateProfile("Aylin", false)));
  const auto record = RecordOf(league, userId);
  ASSERT_TRUE(record.has_value());
  EXPECT_EQ(record->score, 260);
  EXPECT_EQ(nlohmann::json::parse(record->metadata)["username"], "Aylin");
}

}  // namespace
