/*
 * Sends the server manager's and the data store's calls through real HTTP requests and compares
 * what the caller gets with what the server holds afterwards. The base fixture replaces the global
 * preferences, credentials, random source and client, then creates the manager. Tests pass their
 * calls to Await, which keeps frames running while the server answers on its own thread. A derived
 * fixture adds the data store, whose profile updates are judged by the rows they leave on the
 * boards.
 */
#include "game/data/game_server_manager.h"

#include "engine/date_time.h"
#include "engine/prefs_store.h"
#include "engine/random.h"
#include "engine/resource_store.h"
#include "game/core/prefs_helper.h"
#include "game/data/database.h"
#include "game/data/enums.h"
#include "game/data/item_extensions.h"
#include "game/data/wallet.h"
#include "platform/game_server/credential_store.h"
#include "platform/game_server/curl_client.h"
#include "tests/game/util/cipher_fixture.h"
#include "tests/support/capture_log.h"
#include "tests/support/closed_port.h"
#include "tests/support/fake_device.h"
#include "tests/support/loopback_client.h"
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
#include <vector>

// The manager over the real HTTP client against the in-process loopback game server.
namespace {

using Fenra::Classes::Metadata;
using Fenra::Database::GameServerManager;
using TestSupport::LoopbackGameServer;

class GameServerManagerLoopbackTest : public ::testing::Test {
 protected:
  GameServerManagerLoopbackTest() {
    previousPrefs_ = Engine::PrefsStore::SetCurrent(&prefs_);
    previousCredentials_ = Platform::CredentialStore::SetCurrent(&credentials_);
    previousRandom_ = Engine::RandomSource::SetCurrent(&random_);
    // Only stored here, because ASSERT cannot be used in a constructor; the tests check it before
    // they talk to the server. The client options on the next line are taken from the server after
    // this call.
    started_ = server_.Start();
    client_ = std::make_unique<Platform::GameServer::CurlClient>(TestSupport::LoopbackClientOptions(server_));
    previousClient_ = Platform::GameServer::Client::SetCurrent(client_.get());
    manager_ = host_->CreateNode("GameServerManager")->AddComponent<GameServerManager>();
    // The manager judges token expiry by the server's clock, so AdvanceClock ages the tokens for
    // both sides at once.
    manager_->unixTimeSource = [this] { return server_.Now(); };
  }
  // The order matters: the manager's node goes first, with a frame to carry out the destruction,
  // while its client still exists. The client follows, with another frame, while the server is
  // still running. Only then does the server stop and do the remaining globals go back.
  ~GameServerManagerLoopbackTest() override {
    Engine::Destroy(manager_->GetNode());
    host_.Frame();
    Platform::GameServer::Client::SetCurrent(previousClient_);
    client_.reset();
    host_.Frame();
    server_.Stop();
    Engine::RandomSource::SetCurrent(previousRandom_);
    Platform::CredentialStore::SetCurrent(previousCredentials_);
    Engine::PrefsStore::SetCurrent(previousPrefs_);
  }

  // Runs frames until the task has finished. The answers come from another thread, so this waits
  // on the wall clock too, for at most ten seconds; nothing here measures time.
  template <class T>
  T Await(Engine::Task<T> task) {
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!task.IsCompleted() && std::chrono::steady_clock::now() < giveUp) {
      host_.Frame();
      // The pause keeps the loop from spinning and leaves time to the server thread. With one
      // frame per round, the ten seconds allow at most about 10,000 frames.
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // A timeout is recorded as a failure, but Get is still called, since this function has to
    // return a value.
    EXPECT_TRUE(task.IsCompleted()) << "no answer from the loopback server";
    return task.Get();
  }

  void LogIn() {
    // Checked first, so a server that never came up is reported as that and not as a failed login.
    ASSERT_TRUE(started_);
    const auto result = Await(manager_->Initialize());
    ASSERT_TRUE(result.Ok()) << result.Error().message;
    ASSERT_TRUE(manager_->clientActive);
  }

  TestSupport::CaptureLog log_;
  // Must stay above credentials_, whose initializer builds its path from this directory.
  TestSupport::TempDirectory dir_{"game-server-loopback"};
  TestSupport::FakeDevice device_;
  Engine::PrefsStore prefs_;
  Platform::CredentialStore credentials_{dir_ / "credentials.json"};
  Engine::RandomSource random_{99};
  LoopbackGameServer server_;
  bool started_ = false;
  std::unique_ptr<Platform::GameServer::CurlClient> client_;
  Engine::PrefsStore* previousPrefs_ = nullptr;
  Platform::CredentialStore* previousCredentials_ = nullptr;
  Engine::RandomSource* previousRandom_ = nullptr;
  Platform::GameServer::Client* previousClient_ = nullptr;
  TestSupport::TestHost host_;
  GameServerManager* manager_ = nullptr;
};

TEST_F(GameServerManagerLoopbackTest, TheDeviceLogsInAndItsAccountAndTokensArrive) {
  LogIn();
  // The server's own table is the reference: account and session must both carry the ID it holds
  // for this device.
  const auto userId = server_.UserIdOfDevice(TestSupport::FakeDevice::kDefaultIdentifier);
  ASSERT_TRUE(userId.has_value());
  EXPECT_EQ(manager_->Account()->userId, *userId);
  EXPECT_EQ(manager_->Session()->userId, *userId);
  // The login also stores the token in the credential store, and it must be the one the session
  // uses.
  EXPECT_EQ(credentials_.Get(std::string(GameServerManager::AuthTokenCredential)), manager_->Session()->authToken);

  // The loopback tokens live 60 s: past that, the next call logs the device in again.
  server_.AdvanceClock(std::chrono::seconds(61));
  // Forgets the first login, so the counts below cover only what AddScore causes.
  server_.ClearRequests();
  const auto written = Await(manager_->AddScore("history", 1, Metadata{}));
  ASSERT_TRUE(written.Ok()) << written.Error().message;
  EXPECT_TRUE(written.Value());
  // At 61 s the 60 s token is expired. The score call must authenticate the device exactly once
  // before it writes, and must not try a refresh.
  EXPECT_EQ(server_.RequestsTo("/v2/account/authenticate/device").size(), 1u);
  EXPECT_EQ(server_.RequestsTo("/v2/account/session/refresh").size(), 0u);
  EXPECT_EQ(server_.UserIdOfDevice(TestSupport::FakeDevice::kDefaultIdentifier), userId) << "a second account";
}

// How a failed first login is logged. A server that cannot be reached is one warning that names
// its address and says the game plays offline, and no error; a server that answers, but not with
// a login, keeps its error.
TEST_F(GameServerManagerLoopbackTest, AnUnreachableServerIsOneWarningWithItsAddressOtherLoginFailuresAreErrors) {
  using Fault = LoopbackGameServer::Fault;
  using FaultKind = LoopbackGameServer::FaultKind;
  ASSERT_TRUE(started_);
  struct Case {
    const char* name;
    std::optional<Fault> fault;  // none: the client is pointed at a port nothing listens on
  };
  // The path confines a fault to the device login, and the number before it is how many requests
  // it hits. The status matters for the refused key; the broken JSON arrives with an ordinary 200.
  const Case cases[] = {
      {"nothing listens", std::nullopt},
      {"the server key is refused", Fault{FaultKind::Status, 401, 1, "/v2/account/authenticate/device", false}},
      {"the answer is not JSON", Fault{FaultKind::MalformedJson, 200, 1, "/v2/account/authenticate/device", false}},
      // Twice: libcurl sends again once when a kept-alive connection turns out closed.
      {"the connection drops", Fault{FaultKind::DropConnection, 200, 2, "/v2/account/authenticate/device", false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fault not used up in the previous round, such as the second dropped connection, must not
    // hit this one.
    server_.ClearFaults();
    // Lives for one round only, so the global client must not point to it once the round ends.
    std::unique_ptr<Platform::GameServer::CurlClient> closed;
    std::string address = "http://127.0.0.1:" + std::to_string(server_.Port());
    if (c.fault.has_value()) {
      server_.InjectFault(*c.fault);
    } else {
      Platform::GameServer::CurlClient::Options options;
      options.scheme = "http";
      options.host = "127.0.0.1";
      options.port = TestSupport::ClosedPort();
      options.serverKey = server_.ServerKey();
      // Without retries the refused connection ends the attempt at once.
      options.maxRetries = 0;
      closed = std::make_unique<Platform::GameServer::CurlClient>(options);
      address = "http://127.0.0.1:" + std::to_string(options.port);
      Platform::GameServer::Client::SetCurrent(closed.get());
    }
    // A log of its own for each round, so the counts belong to this login attempt alone.
    TestSupport::CaptureLog log;
    const auto result = Await(manager_->Initialize());
    // Restored before the first ASSERT below: a failing ASSERT returns from the test and destroys
    // the temporary client, which would leave the global pointer dangling.
    Platform::GameServer::Client::SetCurrent(client_.get());
    ASSERT_FALSE(result.Ok());
    EXPECT_FALSE(manager_->clientActive);
    // Only the closed port counts as unreachable. A connection that is accepted and then dropped
    // is still an ordinary login error.
    EXPECT_EQ(result.Error().unreachable, !c.fault.has_value());
    std::vector<std::string> warnings;
    for (const auto& line : log.Lines()) {
      if (line.level == Engine::LogLevel::Warning) warnings.push_back(line.message);
    }
    if (!c.fault.has_value()) {
      ASSERT_EQ(warnings.size(), 1u) << ::testing::PrintToString(log.Errors());
      EXPECT_NE(warnings[0].find(address), std::string::npos) << warnings[0];
      EXPECT_NE(warnings[0].find("the game plays offline"), std::string::npos) << warnings[0];
      EXPECT_EQ(log.CountErrors(), 0) << ::testing::PrintToString(log.Errors());
    } else {
      EXPECT_GE(log.CountErrors(), 1);
      EXPECT_FALSE(log.Contains("offline"));
    }
  }
}

TEST_F(GameServerManagerLoopbackTest, AScoreIsWrittenAndListedWithItsMetadataBesideAnUnreadableRow) {
  LogIn();
  // The seeded scores 90 and 10 lie on either side of the player's 50, which fixes the expected
  // rank at 2. The text "{oops" is not JSON, and its row must neither vanish nor spoil the others.
  server_.SeedBoard("science", {{"", "broken-row", 90, 0, "{oops"}, {"", "fine-row", 10, 0, R"({"username":"Fine"})"}});
  const Metadata metadata{"Deniz", "English", "6", "0", 1, 3};
  const auto written = Await(manager_->AddScore("science", 50, metadata));
  ASSERT_TRUE(written.Ok()) << written.Error().message;
  EXPECT_TRUE(written.Value());

  const auto listed = Await(manager_->GetLeaderboardRecords("science"));
  ASSERT_TRUE(listed.Ok()) << listed.Error().message;
  ASSERT_TRUE(listed.Value().has_value());
  const auto& rows = *listed.Value();
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].username, "broken-row");
  // The placeholder takes over the row's own username, unlike the random names given to race
  // players with unreadable metadata.
  EXPECT_EQ(rows[0].meta.username, "broken-row") << "the unreadable row shows a placeholder";
  EXPECT_EQ(rows[1].score, 50);
  EXPECT_EQ(rows[1].rank, 2);
  EXPECT_TRUE(rows[1].isPlayer);
  EXPECT_EQ(rows[1].meta.username, "Deniz");
  EXPECT_EQ(rows[1].meta.avatarIndex, "6");
  EXPECT_EQ(rows[1].meta.perfectCount, 3);
  EXPECT_EQ(rows[2].meta.username, "Fine");

  const auto own = Await(manager_->GetPlayerRecord("science"));
  ASSERT_TRUE(own.Ok()) << own.Error().message;
  ASSERT_TRUE(own.Value().has_value());
  EXPECT_EQ(own.Value()->rank, 2);
  // The single record comes back without an owner ID, so a caller cannot use that field to
  // recognise the player here.
  EXPECT_TRUE(own.Value()->ownerID.empty());

  // An unknown board is a failed result that keeps the HTTP status, not a successful result
  // holding false.
  const auto missing = Await(manager_->AddScore("no_such_board", 1, metadata));
  ASSERT_FALSE(missing.Ok());
  EXPECT_EQ(missing.Error().httpStatus, 404);
}

TEST_F(GameServerManagerLoopbackTest, ARaceIsJoinedScoredFinishedAndClaimed) {
  LogIn();
  // The space is removed on the way: the room below shows the name as Racer1.
  ASSERT_TRUE(Await(manager_->UpdateUsername("Racer 1")).Value());
  Fenra::PrefsHelper::SetSelectedAvatar(5);

  const auto none = Await(manager_->GetTournamentRoom());
  // Having no room is not a failure: the result is present and holds a placeholder with the key
  // "new".
  ASSERT_TRUE(none.has_value());
  EXPECT_EQ(none->key, "new");

  auto joined = Await(manager_->JoinTournamentRoom());
  ASSERT_TRUE(joined.has_value());
  EXPECT_FALSE(joined->key.empty());
  EXPECT_EQ(joined->valueClass->status, static_cast<int>(RoomStatus::PLAYING));
  EXPECT_EQ(joined->valueClass->duration, 3600);
  EXPECT_EQ(joined->valueClass->maxScore, 30);
  const auto mine = joined->valueClass->MyPlayerData();
  ASSERT_NE(mine, nullptr);
  EXPECT_EQ(mine->metaClass.username, "Racer1");
  EXPECT_EQ(mine->metaClass.avatarIndex, "5");
  // -1 means still racing; finished players count from 0, so 0 is the first to finish.
  EXPECT_EQ(mine->completedRank, -1);
  // Asks the server directly, so the joined room is confirmed by the seat it recorded and not only
  // by the reply.
  const auto seated = server_.RoomOf(manager_->Account()->userId);
  ASSERT_TRUE(seated.has_value());
  EXPECT_EQ(seated->key, joined->key);

  // The room's maximum score is 30, so this single call finishes the race. The rank goes from -1
  // to 0 and the status turns to WAIT_CLAIM, although the 3600 s have not run out.
  EXPECT_TRUE(Await(manager_->AddScoreTournamentRoom(30, joined->key)));
  auto finished = Await(manager_->GetTournamentRoom());
  ASSERT_TRUE(finished.has_value());
  EXPECT_EQ(finished->valueClass->MyPlayerData()->completedRank, 0);
  EXPECT_EQ(finished->valueClass->status, static_cast<int>(RoomStatus::WAIT_CLAIM));
  EXPECT_FALSE(Await(manager_->AddScoreTournamentRoom(1, joined->key))) << "a finished player's score was taken";

  // Once the result is marked as shown, the server no longer returns this room, and the next read
  // gives the placeholder again.
  EXPECT_TRUE(Await(manager_->UpdateShowResultTournamentRoom(joined->key)));
  const auto after = Await(manager_->GetTournamentRoom());
  ASSERT_TRUE(after.has_value());
  EXPECT_EQ(after->key, "new");
}

// The data store over the same connection, for what its server calls leave on the boards.
class DatabaseProfileLoopbackTest : public GameServerManagerLoopbackTest {
 protected:
  // The base constructor has already run, so preferences, client and manager are in place when the
  // store is created.
  DatabaseProfileLoopbackTest() {
    previousResources_ = Engine::ResourceStore::SetCurrent(&resources_);
    Fenra::Database::Wallet::Wallet::Unload();
    Fenra::PrefsHelper::SetSelectedAvatar(7);
    database_ = host_->CreateNode("Database")->AddComponent<Fenra::Database::Database>();
  }
  // Runs before the base destructor, so the store is gone while manager, client and server still
  // exist. It must also be gone before resources_, a member of this class, is destroyed.
  ~DatabaseProfileLoopbackTest() override {
    Engine::Destroy(database_->GetNode());
    host_.Frame();
    Fenra::Database::Wallet::Wallet::Unload();
    Engine::ResourceStore::SetCurrent(previousResources_);
  }

  // The board is derived from the rank table, so the tests do not hard-code which league a score
  // belongs to.
  std::string LeagueOf(int points) const {
    return Fenra::Database::Database::RankLeaderboardID(database_->GetRankData(points, 0)->rankID);
  }
  // The player's record on the board, when there is one.
  std::optional<LoopbackGameServer::BoardRecord> RecordOf(const std::string& board) const {
    const auto contents = server_.BoardContents(board);
    // A board that cannot be read and a board without the player both give none, so an empty
    // result alone does not prove that the board exists.
    if (!contents) return std::nullopt;
    for (const auto& record : *contents) {
      if (record.ownerId == manager_->Account()->userId) return record;
    }
    return std::nullopt;
  }

  GameTests::ScopedPassphrase passphrase_;
  Engine::ResourceStore resources_{Engine::ResourceStore::DefaultRoot()};
  Engine::ResourceStore* previousResources_ = nullptr;
  Fenra::Database::Database* database_ = nullptr;
};

// A first naming clears the player's old rows everywhere, yet the league board of the player's
// rank holds their popularity right away, under the new name.
TEST_F(DatabaseProfileLoopbackTest, AFirstNamingKeepsThePlayersPopularityOnTheirLeagueBoard) {
  LogIn();
  const std::string userId = manager_->Account()->userId;
  // Rows of an earlier install: an old rank board and a category board.
  server_.SeedBoard("rank_0", {{userId, "", 40, 0, "{}"}});
  server_.SeedBoard("history", {{userId, "", 75, 0, "{}"}});
  Fenra::Extensions::Database::ExtensionMethods::SetCount(ItemType::PopularityPoint, 260);
  const std::string league = LeagueOf(260);
  // If 260 points belonged to rank_0, the test would demand a row on that board and its absence at
  // the same time.
  ASSERT_NE(league, "rank_0");

  // The true marks a first naming, the case that clears old rows before the league score is
  // written.
  EXPECT_TRUE(Await(database_->UpdateProfile("Ayla", true)));

  const auto record = RecordOf(league);
  ASSERT_TRUE(record.has_value()) << league;
  EXPECT_EQ(record->score, 260);
  const nlohmann::json metadata = nlohmann::json::parse(record->metadata);
  EXPECT_EQ(metadata["username"], "Ayla");
  EXPECT_EQ(metadata["avatarIndex"], "7");
  EXPECT_FALSE(RecordOf("rank_0").has_value()) << "the old rank board still lists the player";
  // The two kinds of board are cleared differently: the rank board loses the row altogether, while
  // the category board keeps it with a score of 0.
  const auto history = RecordOf("history");
  ASSERT_TRUE(history.has_value());
  EXPECT_EQ(history->score, 0) << "the old category score was not cleared";
  EXPECT_EQ(log_.CountErrors(), 0) << ::testing::PrintToString(log_.Errors());
}

// A later rename keeps the league score and only refreshes the rows' metadata.
TEST_F(DatabaseProfileLoopbackTest, ARenameKeepsTheLeagueScore) {
  LogIn();
  Fenra::Extensions::Database::ExtensionMethods::SetCount(ItemType::PopularityPoint, 260);
  // The first naming creates the league row that the rename below has to preserve.
  ASSERT_TRUE(Await(database_->UpdateProfile("Ayla", true)));
  ASSERT_TRUE(Await(database_->UpdateProfile("Aylin", false)));
  const auto record = RecordOf(LeagueOf(260));
  ASSERT_TRUE(record.has_value());
  EXPECT_EQ(record->score, 260);
  // The score check alone would also pass if the rename never reached the board; the new name in
  // the metadata shows that it did.
  EXPECT_EQ(nlohmann::json::parse(record->metadata)["username"], "Aylin");
}

}  // namespace
