/*
 * Drives the manager against a fake game server and checks what it returns, sends, stores and
 * logs. The fixture supplies the shared parts: the fake, a device, preferences, a credential
 * store, a captured log and a host that runs frames. Simple tests log in, await one operation and
 * inspect the fake's recorded calls. Tests about overlapping work switch the fake to Deferred,
 * start tasks, then alternate completing answers with running frames, because a task goes on only
 * after both. Recorded calls and log lines pile up within a test, so they are cleared before a
 * count that must cover one step.
 */
#include "game/data/game_server_manager.h"

#include "engine/node.h"
#include "engine/prefs_store.h"
#include "game/core/pref_keys.h"
#include "game/data/classes.h"
#include "tests/game/data/game_server_fixture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace {

using Fenra::Classes::LeaderboardRecord;
using Fenra::Classes::Metadata;
using Fenra::Database::GameServerManager;
using TestSupport::FakeGameServerClient;
using Json = nlohmann::ordered_json;

// A file that can't be opened yields an empty string instead of an error, because the iterator
// over the unopened stream is at its end from the start. Callers can therefore pass paths that may
// not exist.
std::string ReadBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class GameServerManagerTest : public TestSupport::GameServerFixture {
 protected:
  // Every session the fake issued: no token may reach the log or the preferences file.
  void ExpectTokensOnlyInTheCredentialStore() {
    // Flushing first puts pending writes on disk. SQLite may still hold recent changes in the side
    // files, so the search covers the database together with its -wal and -journal files, and an
    // absent one adds nothing.
    ASSERT_TRUE(prefs_->Flush());
    std::string prefsBytes;
    for (const char* suffix : {"", "-wal", "-journal"}) {
      prefsBytes += ReadBytes(dir_.Path() / (std::string("prefs.sqlite") + suffix));
    }
    // Without this guard a wrong path would leave nothing to search, and the token checks below
    // would pass without proving anything.
    ASSERT_FALSE(prefsBytes.empty());
    for (const auto& session : fake_.IssuedSessions()) {
      for (const std::string& token : {session.authToken, session.refreshToken}) {
        EXPECT_EQ(prefsBytes.find(token), std::string::npos) << "a token reached the preferences";
        for (const auto& line : log_.Lines()) {
          EXPECT_EQ(line.message.find(token), std::string::npos) << "a token reached the log: " << line.message;
        }
      }
    }
  }
};

// ---- Login ----

TEST_F(GameServerManagerTest, FirstStartSavesTheDeviceIdAndTheNextStartLogsInWithTheSavedOne) {
  // Set before the login, because the login is what reads the identifier and saves it.
  device_.SetIdentifier("first-device-identifier");
  LogIn();
  EXPECT_EQ(prefs_->GetString(Fenra::PrefKeys::DeviceId), "first-device-identifier");
  const auto first = fake_.CallsOf("AuthenticateDevice");
  ASSERT_EQ(first.size(), 1u);
  // The whole argument object is compared, and ordered_json equality also depends on key order, so
  // an added, missing or reordered field fails here.
  EXPECT_EQ(first[0].args, (Json{{"deviceId", "first-device-identifier"},
                                 {"create", true},
                                 {"username", nullptr},
                                 {"vars", Json::object()}}));

  // The next start: a new manager over the same saved preferences, on a device whose identifier changed.
  Engine::Destroy(manager_->GetNode());
  host_.Frame();
  device_.SetIdentifier("second-device-identifier");
  manager_ = NewManager();
  LogIn();
  const auto logins = fake_.CallsOf("AuthenticateDevice");
  ASSERT_EQ(logins.size(), 2u);
  EXPECT_EQ(logins[1].args["deviceId"], "first-device-identifier");
  // Counted over both starts: the first asks the device and saves the answer, the second finds the
  // saved id and doesn't ask. A count of 2 would mean that the changed identifier had been read.
  EXPECT_EQ(device_.IdentifierRequests(), 1);
  EXPECT_EQ(manager_->Account()->userId, fake_.AccountOfDevice("first-device-identifier")->userId);
}

TEST_F(GameServerManagerTest, InitializeWhenActiveAnswersTrueWithoutAServerCall) {
  LogIn();
  // Drops the calls made by the login, so the zero below speaks for the second Initialize alone.
  fake_.ClearCalls();
  const auto again = Await(manager_->Initialize());
  ASSERT_TRUE(again.Ok());
  EXPECT_TRUE(again.Value());
  EXPECT_EQ(fake_.ServerCallCount(), 0);
}

TEST_F(GameServerManagerTest, TheClientBecomesActiveOnlyOnceTheAccountHasArrived) {
  int changes = 0;
  // The event belongs to the class, not to an instance. Subscribing before Initialize starts means
  // that a notification sent too early would be counted as well.
  const auto subscription = GameServerManager::onClientStatusChanged.Subscribe([&changes] { ++changes; });
  fake_.SetMode(FakeGameServerClient::Mode::Deferred);
  Engine::Task<GameServerManager::Result<bool>> initialize = manager_->Initialize();

  // One pending call, not two: the account fetch isn't sent until the login has been answered,
  // since it needs the session.
  ASSERT_EQ(fake_.PendingCount(), 1u);  // the login
  fake_.CompleteNext();
  host_.Frame();
  // The state between the two answers: a session exists, yet the client isn't active and no
  // subscriber has been told. Code that needs the account must wait for clientActive, not for a
  // session.
  EXPECT_TRUE(manager_->Session().has_value());
  EXPECT_FALSE(manager_->clientActive) << "active before the account fetch ended";
  EXPECT_EQ(changes, 0);

  ASSERT_EQ(fake_.PendingCount(), 1u);  // the account fetch
  fake_.CompleteNext();
  host_.Frame();
  ASSERT_TRUE(initialize.IsCompleted());
  EXPECT_TRUE(initialize.Get().Value());
  EXPECT_TRUE(manager_->clientActive);
  // The whole start gives one notification, not one for each answer.
  EXPECT_EQ(changes, 1);
  ASSERT_TRUE(manager_->Account().has_value());
  EXPECT_EQ(manager_->Account()->userId, manager_->Session()->userId);
}

TEST_F(GameServerManagerTest, AnOperationStartedDuringInitializeWaitsForItInsteadOfFailing) {
  fake_.SetMode(FakeGameServerClient::Mode::Deferred);
  Engine::Task<GameServerManager::Result<bool>> initialize = manager_->Initialize();
  // Started while the login is unanswered, so there is no session yet. The loop below is needed
  // because one answer leads to the next call: login, then account fetch, then the score write. It
  // stops at the first round that completes nothing.
  Engine::Task<GameServerManager::Result<bool>> write = manager_->AddScore("history", 5, Metadata{});
  while (fake_.CompleteAll() > 0) host_.Frame();
  // The round that ends the loop completes nothing and so runs no frame; this one lets the tasks
  // finish after the last answer.
  host_.Frame();
  ASSERT_TRUE(write.IsCompleted());
  const auto written = write.Get();
  ASSERT_TRUE(written.Ok());
  EXPECT_TRUE(written.Value());
  EXPECT_TRUE(manager_->clientActive);
  // The write joined the login already under way; a second login here would mean it had started
  // its own.
  EXPECT_EQ(fake_.CallCount("AuthenticateDevice"), 1);
  EXPECT_TRUE(fake_.FindRecord("history", manager_->Account()->userId).has_value());
}

TEST_F(GameServerManagerTest, TwoInitializeCallsShareOneDeviceLogin) {
  fake_.SetMode(FakeGameServerClient::Mode::Deferred);
  Engine::Task<GameServerManager::Result<bool>> first = manager_->Initialize();
  // The second call arrives before the first has had any answer, so it can't return early as it
  // would on an active client. It has to share the running start, and both tasks end with true.
  Engine::Task<GameServerManager::Result<bool>> second = manager_->Initialize();
  while (fake_.CompleteAll() > 0) host_.Frame();
  host_.Frame();
  ASSERT_TRUE(first.IsCompleted() && second.IsCompleted());
  EXPECT_TRUE(first.Get().Value());
  EXPECT_TRUE(second.Get().Value());
  EXPECT_EQ(fake_.CallCount("AuthenticateDevice"), 1);
  EXPECT_EQ(fake_.CallCount("GetAccount"), 1);
}

TEST_F(GameServerManagerTest, AFailedLoginOrAccountFetchIsInitializesErrorAndLeavesTheClientInactive) {
  struct Case {
    const char* method;
    FakeGameServerClient::ApiError error;
    // Tells whether the account step's own log line is expected in addition to the one from
    // Initialize().
    bool getAccountErrorLogged;
  };
  // The account line is expected in just one row, where the server itself answers GetAccount with
  // status 500. A transport failure of the same call produces the Initialize() line alone, and so
  // do both login failures.
  const Case cases[] = {
      {"AuthenticateDevice", FakeGameServerClient::ServerError(401, 16, "bad server key"), false},
      {"AuthenticateDevice", FakeGameServerClient::TransportError(), false},
      {"GetAccount", FakeGameServerClient::ServerError(500, 13, "account store down"), true},
      {"GetAccount", FakeGameServerClient::TransportError(), false},
  };
  for (const Case& c : cases) {
    // Cleared in each pass, or a line logged by an earlier case would satisfy or spoil the checks
    // of this one.
    log_.Clear();
    // In the GetAccount rows the login before it succeeds, so those cases show that a session
    // without an account still leaves the client inactive.
    fake_.FailNext(c.method, c.error);
    const auto result = Await(manager_->Initialize());
    ASSERT_FALSE(result.Ok()) << c.method;
    EXPECT_EQ(result.Error().httpStatus, c.error.httpStatus) << c.method;
    EXPECT_EQ(result.Error().message, c.error.message) << c.method;
    EXPECT_FALSE(manager_->clientActive) << c.method;
    EXPECT_FALSE(manager_->Account().has_value()) << c.method;
    EXPECT_EQ(log_.Contains("Get Account Error", Engine::LogLevel::Error), c.getAccountErrorLogged) << c.method;
    EXPECT_TRUE(log_.Contains("Initialize()", Engine::LogLevel::Error)) << c.method;
  }
  // Nothing retries by itself, and the next Initialize logs in afresh.
  LogIn();
}

TEST_F(GameServerManagerTest, AnExpiredSessionIsReplacedByAFreshDeviceLoginWhoseTokensAreSavedAgain) {
  device_.SetIdentifier("expiring-device-identifier");
  LogIn();
  // A copy, because the later login replaces the manager's session and the old tokens are needed
  // for comparison.
  const auto firstSession = *manager_->Session();
  EXPECT_EQ(credentials_->Get(std::string(GameServerManager::AuthTokenCredential)), firstSession.authToken);
  EXPECT_EQ(credentials_->Get(std::string(GameServerManager::RefreshTokenCredential)), firstSession.refreshToken);

  // One past the lifetime, so the session has surely expired when the next operation checks it.
  fake_.Advance(fake_.SessionLifetime() + 1);
  fake_.ClearCalls();
  const auto written = Await(manager_->AddScore("science", 12, Metadata{}));
  ASSERT_TRUE(written.Ok());
  EXPECT_TRUE(written.Value());

  const auto logins = fake_.CallsOf("AuthenticateDevice");
  ASSERT_EQ(logins.size(), 1u);
  EXPECT_EQ(logins[0].args["deviceId"], "expiring-device-identifier");
  EXPECT_EQ(logins[0].args["create"], true);
  EXPECT_EQ(fake_.CallCount("RefreshSession"), 0) << "a refresh instead of a fresh device login";
  const auto secondSession = *manager_->Session();
  EXPECT_NE(secondSession.authToken, firstSession.authToken);
  // The write has to carry the new token. Logging in again but sending the session picked up
  // earlier would fail here.
  EXPECT_EQ(fake_.CallsOf("WriteLeaderboardRecord").at(0).authToken, secondSession.authToken);
  EXPECT_TRUE(manager_->clientActive);

  // Saved again, committed to a file only the owner can read.
  Platform::CredentialStore reread(dir_ / "credentials.json");
  // Read through a second store opened on the same file, so the values come from what was written
  // to disk and not from the memory of the manager's store.
  EXPECT_EQ(reread.Get(std::string(GameServerManager::AuthTokenCredential)), secondSession.authToken);
  EXPECT_EQ(reread.Get(std::string(GameServerManager::RefreshTokenCredential)), secondSession.refreshToken);
  const auto permissions = std::filesystem::status(dir_ / "credentials.json").permissions();
  // The mask keeps the nine read, write and execute bits and drops set-user-id, set-group-id and
  // sticky. What remains must be exactly owner read and write, 0600.
  EXPECT_EQ(permissions & std::filesystem::perms::all, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  // By now two sessions have been issued, and the tokens of the replaced one are searched for as
  // well.
  ExpectTokensOnlyInTheCredentialStore();
}

TEST_F(GameServerManagerTest, AnExpiredSessionWithTwoCallersMakesOneDeviceLogin) {
  LogIn();
  fake_.Advance(fake_.SessionLifetime() + 1);
  fake_.ClearCalls();
  fake_.SetMode(FakeGameServerClient::Mode::Deferred);
  Engine::Task<GameServerManager::Result<bool>> write = manager_->AddScore("movies", 3, Metadata{});
  Engine::Task<GameServerManager::Result<std::optional<GameServerManager::LeaderboardRecords>>> read =
      manager_->GetLeaderboardRecords("movies");
  // Checked before any answer is delivered: both operations have found the session expired, and
  // the second waits on the login sent by the first.
  EXPECT_EQ(fake_.CallCount("AuthenticateDevice"), 1);
  while (fake_.CompleteAll() > 0) host_.Frame();
  host_.Frame();
  ASSERT_TRUE(write.IsCompleted() && read.IsCompleted());
  EXPECT_TRUE(write.Get().Value());
  EXPECT_TRUE(read.Get().Ok());
  EXPECT_EQ(fake_.CallCount("AuthenticateDevice"), 1);
  // Both went on with the one new session.
  for (const auto& call : fake_.Calls()) {
    // The login is left out because it is the call that obtains the new session; the write and the
    // read must both carry that session's token.
    if (call.method != "AuthenticateDevice") {
      EXPECT_EQ(call.authToken, manager_->Session()->authToken) << call.method;
    }
  }
}

TEST_F(GameServerManagerTest, AReLoginErrorFailsALeaderboardOperationAndGivesNoneToARaceCall) {
  LogIn();
  fake_.Advance(fake_.SessionLifetime() + 1);
  // Two failures are queued because each operation below tries a login of its own. With one, the
  // second operation would log in successfully and its empty result would no longer come from the
  // login error.
  fake_.FailNext("AuthenticateDevice", FakeGameServerClient::ServerError(503, 14, "unavailable"), 2);
  const auto written = Await(manager_->AddScore("history", 1, Metadata{}));
  ASSERT_FALSE(written.Ok());
  EXPECT_EQ(written.Error().httpStatus, 503);
  // The tournament call has no error channel in its result, so the same failure arrives as an
  // empty optional and the reason is found only in the log.
  EXPECT_FALSE(Await(manager_->GetTournamentRoom()).has_value());
  EXPECT_TRUE(log_.Contains("CheckSession()", Engine::LogLevel::Error));
}

TEST_F(GameServerManagerTest, AfterAFailedSessionCheckEveryOperationGivesItsFailureWithoutCallingTheServer) {
  LogIn();
  // The fresh login inside the check brings a session that has already expired: the check fails.
  fake_.SetSessionLifetime(-10);
  // The number is written out because SessionLifetime() + 1 would now give -9. It takes the clock
  // past the 3600 that the session from LogIn was issued with.
  fake_.Advance(3601);
  const auto checked = Await(manager_->CheckSession());
  // A check that ends with an unusable session is a completed check answering false, not an error.
  // Errors are for calls that failed, as when the login itself is refused.
  ASSERT_TRUE(checked.Ok());
  EXPECT_FALSE(checked.Value());
  EXPECT_FALSE(manager_->clientActive);

  // With a normal lifetime restored, a new login would now succeed. The zero calls at the end
  // therefore show that the operations didn't try, not that they tried and failed.
  fake_.SetSessionLifetime(3600);
  fake_.ClearCalls();
  // The second round shows that the refusals of the first don't reset the state and let a later
  // operation through.
  for (int round = 0; round < 2; ++round) {
    const auto added = Await(manager_->AddScore("history", 1, Metadata{}));
    // Operations returning a Result give success holding false or an empty optional, so a caller
    // testing Ok() alone would take this for a finished write. The tournament calls further down
    // give the bare false or empty value.
    EXPECT_TRUE(added.Ok() && !added.Value());
    const auto deleted = Await(manager_->DeleteScore("history"));
    EXPECT_TRUE(deleted.Ok() && !deleted.Value());
    const auto records = Await(manager_->GetLeaderboardRecords("history"));
    EXPECT_TRUE(records.Ok() && !records.Value().has_value());
    const auto own = Await(manager_->GetPlayerRecord("history"));
    EXPECT_TRUE(own.Ok() && !own.Value().has_value());
    const auto renamed = Await(manager_->UpdateUsername("Someone"));
    EXPECT_TRUE(renamed.Ok() && !renamed.Value());
    const auto around = Await(manager_->GetAroundUsers("history"));
    EXPECT_TRUE(around.Ok() && !around.Value().has_value());
    EXPECT_FALSE(Await(manager_->GetTournamentRoom()).has_value());
    EXPECT_FALSE(Await(manager_->JoinTournamentRoom()).has_value());
    EXPECT_FALSE(Await(manager_->AddScoreTournamentRoom(2, "room")));
    EXPECT_FALSE(Await(manager_->UpdateShowResultTournamentRoom("room")));
    // CheckSession itself also stays at false without contacting the server, unlike the earlier
    // login error, after which the next operation tried again.
    const auto again = Await(manager_->CheckSession());
    EXPECT_TRUE(again.Ok() && !again.Value());
  }
  EXPECT_EQ(fake_.ServerCallCount(), 0);
  EXPECT_FALSE(manager_->clientActive);
}

TEST_F(GameServerManagerTest, WithoutAnInstalledClientInitializeFailsAndLogs) {
  // The fixture built the manager while a client was installed, so this also shows that the
  // current client is looked up when Initialize runs. SetCurrent hands back the previous client,
  // which is put back straight after the call so that later code finds it.
  Platform::GameServer::Client* fake = Platform::GameServer::Client::SetCurrent(nullptr);
  const auto result = Await(manager_->Initialize());
  Platform::GameServer::Client::SetCurrent(fake);
  EXPECT_FALSE(result.Ok());
  EXPECT_FALSE(manager_->clientActive);
  EXPECT_TRUE(log_.Contains("no game-server client", Engine::LogLevel::Error));
}

TEST_F(GameServerManagerTest, QuitClosesTheSocketThatWasNeverConnected) {
  host_->NotifyQuit();
  // The close is sent on quit even though no login took place, and it doesn't count as a server
  // call.
  EXPECT_EQ(fake_.SocketCloses(), 1);
  EXPECT_EQ(fake_.ServerCallCount(), 0);
}

TEST_F(GameServerManagerTest, TheUnusedSessionOperations) {
  LogIn();
  EXPECT_TRUE(manager_->SessionActive());
  const auto refreshed = Await(manager_->RefreshSessionAsync(*manager_->Session()));
  ASSERT_TRUE(refreshed.Ok());
  // Refreshing only returns the new session; passing it to OnSessionRefresh is the step after
  // which the credential store holds the new token.
  manager_->OnSessionRefresh(refreshed.Value());
  EXPECT_EQ(credentials_->Get(std::string(GameServerManager::AuthTokenCredential)), refreshed.Value().authToken);
  // The refresh must send the refresh token of the first session, the one issued by LogIn.
  EXPECT_EQ(fake_.CallsOf("RefreshSession").at(0).args["refreshToken"], fake_.IssuedSessions().front().refreshToken);

  // Losing the network closes the socket and drops the session as well as the active state, so
  // regaining it can't reuse the old session.
  manager_->OnNetworkReachChanged(false);
  EXPECT_EQ(fake_.SocketCloses(), 1);
  EXPECT_FALSE(manager_->clientActive);
  EXPECT_FALSE(manager_->Session().has_value());
  EXPECT_FALSE(manager_->SessionActive());

  manager_->OnNetworkReachChanged(true);
  // The reconnect returns no task to await, so frames are run until the client is active or the
  // limit of 1.0 passes.
  ASSERT_TRUE(host_->RunUntil([this] { return manager_->clientActive; }, 1.0));
  // LogIn made the first device login and the reconnect the second; the refresh isn't counted
  // among them.
  EXPECT_EQ(fake_.CallCount("AuthenticateDevice"), 2);

  manager_->OnDisconnect();
  EXPECT_FALSE(manager_->clientActive);
  EXPECT_FALSE(manager_->Session().has_value());
}

TEST_F(GameServerManagerTest, ACallWaitingWhenTheManagerIsDestroyedEndsWithItsFailure) {
  LogIn();
  fake_.SetMode(FakeGameServerClient::Mode::Deferred);
  // Waiting for the server.
  Engine::Task<GameServerManager::Result<bool>> write = manager_->AddScore("history", 1, Metadata{});
  // Both calls start while the session is still valid, so they go straight to the server and are
  // held there.
  Engine::Task<bool> score = manager_->AddScoreTournamentRoom(1, "room");
  // Waiting for a shared login.
  fake_.Advance(fake_.SessionLifetime() + 1);
  // With the session expired, these two need a login first and wait on the same one, a different
  // waiting point from the calls above.
  Engine::Task<GameServerManager::Result<bool>> relogin = manager_->DeleteScore("history");
  Engine::Task<std::optional<Fenra::UI::Modules::RoomData>> room = manager_->GetTournamentRoom();
  // The two sent calls plus one shared login. Four would mean a login for each waiting operation.
  ASSERT_EQ(fake_.PendingCount(), 3u);

  Engine::Destroy(manager_->GetNode());
  host_.Frame();
  // Answers are released after the node is gone, so tasks resume with their manager destroyed.
  // Each must still complete, and with its failure value, even where the fake answered with
  // success; a task left waiting would hang its caller.
  fake_.CompleteAll();
  host_.Frames(2);
  ASSERT_TRUE(write.IsCompleted() && score.IsCompleted() && relogin.IsCompleted() && room.IsCompleted());
  EXPECT_FALSE(write.Get().Ok());
  EXPECT_FALSE(score.Get());
  EXPECT_FALSE(relogin.Get().Ok());
  EXPECT_FALSE(room.Get().has_value());
}

// ---- Leaderboards ----

TEST_F(GameServerManagerTest, AddScoreWritesSubscoreOneTheMetadataJsonAndTheBoardsOwnRule) {
  LogIn();
  fake_.ClearCalls();
  const Metadata metadata{"Ayşe", "Turkish", "4", "0", 2, 17};
  const auto written = Await(manager_->AddScore("rank_2", 130, metadata));
  ASSERT_TRUE(written.Ok());
  EXPECT_TRUE(written.Value());
  const auto calls = fake_.CallsOf("WriteLeaderboardRecord");
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].args["leaderboardId"], "rank_2");
  EXPECT_EQ(calls[0].args["score"], 130);
  EXPECT_EQ(calls[0].args["subscore"], 1);
  EXPECT_EQ(calls[0].args["operator"], 0);
  EXPECT_EQ(calls[0].args["metadata"],
            R"({"username":"Ayşe","country":"Turkish","avatarIndex":"4","vip":"0","rankID":2,"perfectCount":17})");
}

TEST_F(GameServerManagerTest, ServerErrorsOfTheBoardOperationsAreFailedResultsAndLogged) {
  LogIn();
  // The fake otherwise creates an unknown board on its first write, which would turn the expected
  // 404 into a success.
  fake_.SetCreateLeaderboardsOnWrite(false);
  const auto missing = Await(manager_->AddScore("no_such_board", 1, Metadata{}));
  ASSERT_FALSE(missing.Ok());
  EXPECT_EQ(missing.Error().httpStatus, 404);

  fake_.FailNext("DeleteLeaderboardRecord", FakeGameServerClient::TransportError());
  EXPECT_FALSE(Await(manager_->DeleteScore("history")).Ok());
  fake_.FailNext("ListLeaderboardRecords", FakeGameServerClient::ServerError(500, 13, "db"));
  EXPECT_FALSE(Await(manager_->GetLeaderboardRecords("history")).Ok());
  // GetPlayerRecord gets its row from the listing around the owner, so that is the call to make
  // fail.
  fake_.FailNext("ListLeaderboardRecordsAroundOwner", FakeGameServerClient::ServerError(500, 13, "db"));
  EXPECT_FALSE(Await(manager_->GetPlayerRecord("history")).Ok());
  // One for each of the four failed operations; the lower bound leaves room for additional error
  // lines.
  EXPECT_GE(log_.CountErrors(), 4);
  // A failed operation does not end the login.
  EXPECT_TRUE(manager_->clientActive);
}

TEST_F(GameServerManagerTest, LeaderboardRowsBecomeRecordsWithTheirMetadataAndTheOwnRowMarked) {
  LogIn();
  const std::string me = manager_->Account()->userId;
  const auto other = fake_.AddAccount("other-device-identifier");
  const auto third = fake_.AddAccount("third-device-identifier");
  // The three rows cover full metadata, none at all and a blank username. Scores 90, 50 and 20 fix
  // their order, so the rows can be addressed by index below.
  fake_.PutLeaderboardRecord("history", other.userId, 90,
                             R"({"username":"Zeynep","country":"US","avatarIndex":"7","vip":"1","rankID":3,"perfectCount":5})");
  fake_.PutLeaderboardRecord("history", me, 50, "");
  fake_.PutLeaderboardRecord("history", third.userId, 20, R"({"username":"", "avatarIndex":"2"})");

  const auto result = Await(manager_->GetLeaderboardRecords("history"));
  ASSERT_TRUE(result.Ok());
  ASSERT_TRUE(result.Value().has_value());
  const auto& rows = *result.Value();
  ASSERT_EQ(rows.size(), 3u);

  EXPECT_EQ(rows[0].rank, 1);
  EXPECT_EQ(rows[0].score, 90);
  EXPECT_EQ(rows[0].ownerID, other.userId);
  // The record's own username is the account name, while meta.username is the name stored with the
  // score; here the two differ.
  EXPECT_EQ(rows[0].username, other.username);
  EXPECT_FALSE(rows[0].isPlayer);
  EXPECT_EQ(rows[0].meta.username, "Zeynep");
  // The stored "US" isn't kept: the country comes out as "Unknown" while the other fields pass
  // through.
  EXPECT_EQ(rows[0].meta.country, "Unknown");
  EXPECT_EQ(rows[0].meta.avatarIndex, "7");
  EXPECT_EQ(rows[0].meta.rankID, 3);

  EXPECT_EQ(rows[1].rank, 2);
  EXPECT_TRUE(rows[1].isPlayer);
  // The raw metadata stays empty as stored. Only the parsed form is filled in, with the account's
  // username as the name to show.
  EXPECT_TRUE(rows[1].metadata.empty());
  EXPECT_EQ(rows[1].meta.username, manager_->Account()->username);

  // A blank stored name falls back to the account name, but the avatar index beside it is kept, so
  // the fallback works field by field.
  EXPECT_EQ(rows[2].meta.username, third.username);
  EXPECT_EQ(rows[2].meta.avatarIndex, "2");

  const auto call = fake_.CallsOf("ListLeaderboardRecords").at(0);
  // An empty cursor and owner list with a limit of 30 ask for the first page of the whole board.
  EXPECT_EQ(call.args, (Json{{"leaderboardId", "history"}, {"ownerIds", Json::array()}, {"limit", 30}, {"cursor", ""}}));
}

TEST_F(GameServerManagerTest, AnEmptyBoardGivesAnEmptyListAndNoPlayerRecord) {
  LogIn();
  const auto rows = Await(manager_->GetLeaderboardRecords("geography"));
  ASSERT_TRUE(rows.Ok());
  // An empty board is a present but empty list. An absent list means that the session check
  // failed, so callers must keep the two apart.
  ASSERT_TRUE(rows.Value().has_value());
  EXPECT_TRUE(rows.Value()->empty());
  const auto own = Await(manager_->GetPlayerRecord("geography"));
  ASSERT_TRUE(own.Ok());
  EXPECT_FALSE(own.Value().has_value());
}

TEST_F(GameServerManagerTest, OneUnreadableMetadataGivesThatRowAPlaceholderAndKeepsThePage) {
  LogIn();
  const auto a = fake_.AddAccount("aaaa-device-identifier");
  const auto b = fake_.AddAccount("bbbb-device-identifier");
  fake_.PutLeaderboardRecord("sports", a.userId, 40, "{not json");
  fake_.PutLeaderboardRecord("sports", b.userId, 30, R"({"username":"Kerem","avatarIndex":"3"})");
  const auto result = Await(manager_->GetLeaderboardRecords("sports"));
  ASSERT_TRUE(result.Ok());
  // Checked before the rows are indexed; dropping the unreadable row would leave 1.
  ASSERT_EQ(result.Value()->size(), 2u);
  const LeaderboardRecord& broken = result.Value()->at(0);
  EXPECT_EQ(broken.meta.username, a.username);
  EXPECT_EQ(broken.meta.country, "Unknown");
  EXPECT_EQ(broken.meta.vip, "0");
  // The placeholder's avatar is only held to the range 0 to 9, so the test doesn't depend on which
  // one is picked.
  const int avatar = std::stoi(broken.meta.avatarIndex);
  EXPECT_TRUE(avatar >= 0 && avatar <= 9) << avatar;
  EXPECT_EQ(result.Value()->at(1).meta.username, "Kerem");
  EXPECT_TRUE(log_.Contains("placeholder", Engine::LogLevel::Warning));
}

TEST_F(GameServerManagerTest, AnAvatarIndexOutsideTheAvatarTableIsReplacedBeforeItReachesTheRecord) {
  LogIn();
  struct Case {
    const char* index;
    // Empty when the index must be replaced; otherwise the text expected in the record.
    std::optional<std::string> kept;
  };
  // 17 is the highest index kept and 18 the first refused. "007" is accepted but comes out as "7",
  // so the parsed number is written back and not the original text. A sign, a fraction, a path, a
  // leading space and a number too large for a 32-bit int are all refused.
  const Case cases[] = {{"0", "0"},    {"17", "17"},     {"007", "7"},   {"18", std::nullopt},
                        {"-1", std::nullopt}, {"3.5", std::nullopt}, {"../../x", std::nullopt},
                        {" 4", std::nullopt}, {"99999999999", std::nullopt}};
  for (const Case& c : cases) {
    const auto owner = fake_.AddAccount(std::string("avatar-case-") + c.index);
    fake_.PutLeaderboardRecord("movies", owner.userId, 10, Json{{"username", "x"}, {"avatarIndex", c.index}}.dump());
    const auto result = Await(manager_->GetLeaderboardRecords("movies"));
    ASSERT_TRUE(result.Ok());
    // Found by owner, because rows from earlier passes remain on the board. The check for the end
    // comes before the row is used.
    const auto row = std::find_if(result.Value()->begin(), result.Value()->end(),
                                  [&owner](const LeaderboardRecord& r) { return r.ownerID == owner.userId; });
    ASSERT_NE(row, result.Value()->end());
    if (c.kept) {
      EXPECT_EQ(row->meta.avatarIndex, *c.kept) << c.index;
    } else {
      // A replacement must itself pass the parser with the default avatar count, and must lie in 0
      // to 9 although indexes up to 17 are valid.
      const auto parsed = GameServerManager::ParseAvatarIndex(row->meta.avatarIndex, GameServerManager::DefaultAvatarCount);
      ASSERT_TRUE(parsed.has_value()) << c.index << " became " << row->meta.avatarIndex;
      EXPECT_LE(*parsed, 9) << c.index;
    }
    // Overwrites this owner's row with score 0 and no metadata, so later passes don't meet its
    // index again.
    fake_.PutLeaderboardRecord("movies", owner.userId, 0, "");
  }
}

TEST_F(GameServerManagerTest, PlayerRecordIsTheOwnRowWithoutOwnerIdAndNoneWhenOnlyOthersCome) {
  LogIn();
  const std::string me = manager_->Account()->userId;
  const auto other = fake_.AddAccount("other-device-identifier");
  fake_.PutLeaderboardRecord("science", other.userId, 70, R"({"username":"Other"})");

  // The listing around the player can return a neighbour even when the player has no row, so
  // taking its first entry would give someone else's record.
  const auto absent = Await(manager_->GetPlayerRecord("science"));
  ASSERT_TRUE(absent.Ok());
  EXPECT_FALSE(absent.Value().has_value()) << "another player's row taken for the player's";
  const auto call = fake_.CallsOf("ListLeaderboardRecordsAroundOwner").at(0);
  EXPECT_EQ(call.args, (Json{{"leaderboardId", "science"}, {"ownerId", me}, {"limit", 2}}));

  fake_.PutLeaderboardRecord("science", me, 40, R"({"username":"Me","avatarIndex":"5"})");
  const auto present = Await(manager_->GetPlayerRecord("science"));
  ASSERT_TRUE(present.Ok());
  ASSERT_TRUE(present.Value().has_value());
  EXPECT_EQ(present.Value()->rank, 2);
  EXPECT_EQ(present.Value()->score, 40);
  // Unlike rows from GetLeaderboardRecords, the player's own record comes without an owner id;
  // isPlayer is what identifies it.
  EXPECT_TRUE(present.Value()->ownerID.empty());
  EXPECT_TRUE(present.Value()->isPlayer);
  EXPECT_EQ(present.Value()->meta.username, "Me");
}

TEST_F(GameServerManagerTest, AroundUsersPutsTheOwnRowFirstAndUpToFourOthersDrawnWithoutRepetition) {
  LogIn();
  const std::string me = manager_->Account()->userId;
  // Seven others score 100 down to 94 and the player 96, so the player is neither first nor last
  // on the board and has to be moved to the front.
  for (int i = 0; i < 7; ++i) {
    const auto other = fake_.AddAccount("around-device-" + std::to_string(i) + "-id");
    fake_.PutLeaderboardRecord("history", other.userId, 100 - i, R"({"username":"o"})");
  }
  fake_.PutLeaderboardRecord("history", me, 96, "");
  const auto result = Await(manager_->GetAroundUsers("history"));
  ASSERT_TRUE(result.Ok());
  const auto& rows = *result.Value();
  // The player plus four of the seven others.
  ASSERT_EQ(rows.size(), 5u);
  EXPECT_TRUE(rows[0].isPlayer);
  // Which others are drawn isn't fixed, so the test checks that they differ: a row drawn twice
  // would add its rank once and leave fewer than four.
  std::set<int> ranks;
  for (std::size_t i = 1; i < rows.size(); ++i) {
    EXPECT_FALSE(rows[i].isPlayer);
    ranks.insert(rows[i].rank);
  }
  EXPECT_EQ(ranks.size(), 4u);
  EXPECT_EQ(fake_.CallsOf("ListLeaderboardRecordsAroundOwner").at(0).args["limit"], 50);
}

// ---- Display name ----

TEST(GameServerManagerNameTest, TheDisplayNameKeepsLettersAndNumbersOnlyUpToFourteenUnits) {
  struct Case {
    const char* wanted;
    const char* sent;
  };
  // The twenty Latin letters are cut after N, the fourteenth. Removal counts before the limit:
  // "Жанна Дарк 1412" loses two spaces and fits with 13. The row of Ж, two bytes each in UTF-8,
  // shows that the limit isn't in bytes. Literals are split after an escape such as \xFF because a
  // following c would otherwise be read as another hex digit.
  const Case cases[] = {
      {"ABCDEFGHIJKLMNOPQRST", "ABCDEFGHIJKLMN"},
      {"Ali Veli-49!", "AliVeli49"},
      {"!!! ??? ...", ""},
      {"", ""},
      {"Çağrı Öztürk", "ÇağrıÖztürk"},
      {"Жанна Дарк 1412", "ЖаннаДарк1412"},
      {"ǅemal", "ǅemal"},              // Lt
      {"ʰi", "ʰi"},                    // Lm
      {"名前テスト", "名前テスト"},    // Lo
      {"٣ⅫⅫ²", "٣ⅫⅫ²"},               // Nd, Nl, No
      {"a😀b\xF0\x9D\x90\x80" "c", "abc"},  // emoji and a letter outside the basic plane are dropped
      {"ЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖ", "ЖЖЖЖЖЖЖЖЖЖЖЖЖЖ"},
      {"ab\xFF" "cd", "abcd"},          // invalid UTF-8
  };
  for (const Case& c : cases) EXPECT_EQ(GameServerManager::FilterDisplayName(c.wanted), c.sent) << c.wanted;
}

TEST_F(GameServerManagerTest, UpdateUsernameSendsTheFilteredDisplayNameAndFetchesTheAccountAgain) {
  LogIn();
  // Kept from before the rename, because the update must send the account's username unchanged
  // beside the new display name.
  const std::string username = manager_->Account()->username;
  fake_.ClearCalls();
  const auto renamed = Await(manager_->UpdateUsername("Mert Can 7!"));
  ASSERT_TRUE(renamed.Ok());
  EXPECT_TRUE(renamed.Value());
  const auto update = fake_.CallsOf("UpdateAccount");
  ASSERT_EQ(update.size(), 1u);
  EXPECT_EQ(update[0].args, (Json{{"username", username}, {"displayName", "MertCan7"}}));
  // The new display name checked next is taken from this one fetch after the update.
  EXPECT_EQ(fake_.CallCount("GetAccount"), 1);
  EXPECT_EQ(manager_->Account()->displayName, "MertCan7");

  // A name of symbols only is sent as an empty display name.
  Await(manager_->UpdateUsername("***"));
  // Filtering "***" leaves nothing, and the update is still sent, so a caller that wants to refuse
  // an empty name has to check before calling.
  EXPECT_EQ(fake_.CallsOf("UpdateAccount").at(1).args["displayName"], "");
}

TEST_F(GameServerManagerTest, UpdateUsernameGivesFalseForAServerRefusalAndAnErrorForANetworkFailure) {
  LogIn();
  struct Case {
    const char* method;
    FakeGameServerClient::ApiError error;
    bool failed;  // a failed result rather than false
  };
  // An answer from the server, even a 500, becomes a successful result holding false; no answer at
  // all becomes an error. In the GetAccount rows the update has already been accepted, so false or
  // an error doesn't prove that the name is unchanged on the server.
  const Case cases[] = {
      {"UpdateAccount", FakeGameServerClient::ServerError(409, 6, "name taken"), false},
      {"GetAccount", FakeGameServerClient::ServerError(500, 13, "down"), false},
      {"UpdateAccount", FakeGameServerClient::TransportError(), true},
      {"GetAccount", FakeGameServerClient::TransportError(), true},
  };
  for (const Case& c : cases) {
    fake_.FailNext(c.method, c.error);
    const auto renamed = Await(manager_->UpdateUsername("Deniz"));
    EXPECT_EQ(!renamed.Ok(), c.failed) << c.method;
    if (renamed.Ok()) {
      EXPECT_FALSE(renamed.Value()) << c.method;
    }
  }
  EXPECT_TRUE(manager_->clientActive);
}

// ---- Feedback ----

TEST_F(GameServerManagerTest, SendReportDataWritesOneFeedbackObjectWithoutASessionCheck) {
  LogIn();
  fake_.ClearCalls();
  Fenra::Classes::ReportData report;
  report.language = "English";
  report.levelIndex = 3;
  report.sentence = "Name a fruit";
  report.answer = "Apple";
  report.isLike = true;
  // The report returns nothing to await, so a frame is run before the fake's storage is inspected.
  manager_->SendReportData(report);
  host_.Frame();
  const auto objects = fake_.StorageObjects();
  ASSERT_EQ(objects.size(), 1u);
  // The collection is built from the language and the key from the level index, here "English" and
  // 3.
  EXPECT_EQ(objects[0].collection, "feedback_English");
  EXPECT_EQ(objects[0].key, "level_3");
  // The words field was never set above and is written as null, not left out.
  EXPECT_EQ(objects[0].value,
            R"({"language":"English","levelIndex":3,"sentence":"Name a fruit","answer":"Apple","isLike":true,"words":null})");
  // The storage write is the single call: no login or account fetch goes with it.
  EXPECT_EQ(fake_.ServerCallCount(), 1);
}

}  // namespace
