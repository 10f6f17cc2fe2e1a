#pragma once

#include "engine/completion_source.h"
#include "engine/task.h"
#include "platform/game_server/client.h"
#include "platform/game_server/types.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace TestSupport {

// A scriptable game-server client: a small in-memory server behind the
// Platform::GameServer::Client interface, for tests of everything that talks to the game server.
//
// What it serves (unless a scripted error comes first):
// - Device login: one account per device id ("user-1", "user-2", ... with user names "player1",
//   ...), created on the first login with create = true (create = false for an unknown device:
//   404 code 5); device ids outside 10..128 bytes: 400 code 3. Every login issues a new session
//   whose tokens are JSON Web Tokens (payload uid, usn, exp; the signature is not real), expiring
//   SessionLifetime() seconds after Now() (the refresh token RefreshLifetime() after), so
//   Platform::GameServer::Session::FromTokens reads them.
// - Every other call checks the session's auth token: one the fake never issued, or one that has
//   expired by Now(), gives 401 code 16.
// - Accounts: GetAccount and UpdateAccount (a none field stays as it was).
// - Leaderboards: created by AddLeaderboard, or on their first write while
//   SetCreateLeaderboardsOnWrite(true) (the default); a write to a missing board gives 404 code 5.
//   Operator 0 applies the board's rule (best by default); every write stores the new metadata.
//   Listings are ordered by score, then subscore (highest first), then by the time of the first
//   write; ranks count from 1. The cursor is the decimal offset of the next page. A listing
//   around an owner without a record returns the top of the board.
// - Storage objects: written under the caller's user id with increasing versions; a read id with
//   an empty user id means the caller.
// - Remote procedures: the handler set for the id (matched without regard to case); an unknown
//   id gives 404 code 5.
//
// Scripting: FailNext makes the next calls of a method answer an error (checked when the call
// completes, before anything else). Records: every call, in call order, with its arguments as
// JSON (keys per method below) and the auth token it carried.
//
// Immediate mode (the default) completes every call before it returns. Deferred mode holds each
// call until the test releases it with CompleteNext or CompleteAll; a released call resumes its
// caller in the next frame of the running host (through the main-thread queue, as the real
// client's completions do), so deferred mode needs a host. The answer of a held call is worked
// out when it is released. A caller dropped while its call is held is never resumed.
//
// Main thread only. Installs itself as Platform::GameServer::Client::Current() when constructed
// and puts back whatever was installed before when destroyed (RAII); it must outlive the calls
// made to it.
//
// Recorded argument keys:
//   AuthenticateDevice {deviceId, create, username (null when none), vars}
//   RefreshSession {refreshToken}; GetAccount {}; UpdateAccount {username, displayName} (null: none)
//   WriteLeaderboardRecord {leaderboardId, score, subscore, metadata, operator}
//   DeleteLeaderboardRecord {leaderboardId}
//   ListLeaderboardRecords {leaderboardId, ownerIds, limit, cursor}
//   ListLeaderboardRecordsAroundOwner {leaderboardId, ownerId, limit}
//   WriteStorageObjects {objects: [{collection, key, value, permissionRead, permissionWrite}]}
//   ReadStorageObjects {ids: [{collection, key, userId}]}
//   Rpc {id, payload (null when none)}; CloseSocket {}
class FakeGameServerClient final : public Platform::GameServer::Client {
 public:
  enum class Mode { Immediate, Deferred };
  enum class Operator { Best = 1, Set = 2, Increment = 3, Decrement = 4 };

  using ApiError = Platform::GameServer::ApiError;
  using Session = Platform::GameServer::Session;
  template <class T>
  using Result = Platform::GameServer::Result<T>;
  using RpcHandler = std::function<Result<std::string>(const Session& caller, const std::optional<std::string>& payload)>;

  struct Call {
    std::string method;
    // The auth token of the session the call carried; empty for logins and CloseSocket.
    std::string authToken;
    nlohmann::ordered_json args;
  };

  FakeGameServerClient();
  ~FakeGameServerClient() override;
  FakeGameServerClient(const FakeGameServerClient&) = delete;
  FakeGameServerClient& operator=(const FakeGameServerClient&) = delete;

  // ---- Errors the tests hand out ----
  static ApiError ServerError(int httpStatus, int code, std::string message = "scripted error");
  static ApiError TransportError(std::string message = "scripted network failure");

  // ---- Scripting ----
  void SetMode(Mode mode) { mode_ = mode; }
  // The next `times` calls of the method (a Client method name, e.g. "GetAccount") answer the error.
  void FailNext(const std::string& method, ApiError error, int times = 1);
  // The fake server's clock (Unix seconds); fixed until set or advanced.
  std::int64_t Now() const { return now_; }
  void SetNow(std::int64_t unixSeconds) { now_ = unixSeconds; }
  void Advance(std::int64_t seconds) { now_ += seconds; }
  std::int64_t SessionLifetime() const { return sessionLifetime_; }
  void SetSessionLifetime(std::int64_t seconds) { sessionLifetime_ = seconds; }
  std::int64_t RefreshLifetime() const { return refreshLifetime_; }
  void SetRefreshLifetime(std::int64_t seconds) { refreshLifetime_ = seconds; }
  void AddLeaderboard(const std::string& id, Operator rule = Operator::Best);
  void SetCreateLeaderboardsOnWrite(bool create) { createBoardsOnWrite_ = create; }
  // The remote procedure with that id (any case); nullptr removes it.
  void SetRpcHandler(const std::string& id, RpcHandler handler);
  // An account as if created by a login of the device (for rows of other players).
  Platform::GameServer::Account AddAccount(const std::string& deviceId);
  void SetDisplayName(const std::string& userId, const std::string& displayName);
  // A record of any account, as if that account had written it (operator: the board's rule).
  void PutLeaderboardRecord(const std::string& leaderboardId, const std::string& ownerId, std::int64_t score,
                            std::string metadata = "", std::int64_t subscore = 0);

  // ---- Deferred calls ----
  std::size_t PendingCount() const { return pending_.size(); }
  // Releases the oldest held call; false when none is held.
  bool CompleteNext();
  // Releases every held call; how many. Calls made by callers resumed later are not included.
  int CompleteAll();

  // ---- Records ----
  const std::vector<Call>& Calls() const { return calls_; }
  std::vector<Call> CallsOf(const std::string& method) const;
  int CallCount(const std::string& method) const;
  // Every call but CloseSocket.
  int ServerCallCount() const;
  void ClearCalls() { calls_.clear(); }
  int SocketCloses() const { return CallCount("CloseSocket"); }
  // The accounts by user id.
  std::optional<Platform::GameServer::Account> FindAccount(const std::string& userId) const;
  std::optional<Platform::GameServer::Account> AccountOfDevice(const std::string& deviceId) const;
  // The stored record of an owner on a board.
  std::optional<Platform::GameServer::LeaderboardRecord> FindRecord(const std::string& leaderboardId,
                                                                   const std::string& ownerId) const;
  std::vector<Platform::GameServer::StorageObject> StorageObjects() const;
  // The sessions issued, oldest first.
  const std::vector<Session>& IssuedSessions() const { return issued_; }

  // ---- The client ----
  Engine::Task<Result<Session>> AuthenticateDevice(std::string deviceId, bool create, std::optional<std::string> username,
                                                   std::map<std::string, std::string> vars) override;
  Engine::Task<Result<Session>> RefreshSession(std::string refreshToken) override;
  Engine::Task<Result<Platform::GameServer::Account>> GetAccount(Session session) override;
  Engine::Task<Result<Platform::GameServer::Empty>> UpdateAccount(Session session, std::optional<std::string> username,
                                                                  std::optional<std::string> displayName) override;
  Engine::Task<Result<Platform::GameServer::LeaderboardRecord>> WriteLeaderboardRecord(
      Session session, std::string leaderboardId, std::int64_t score, std::int64_t subscore, std::string metadata,
      int operatorOverride) override;
  Engine::Task<Result<Platform::GameServer::Empty>> DeleteLeaderboardRecord(Session session,
                                                                            std::string leaderboardId) override;
  Engine::Task<Result<Platform::GameServer::LeaderboardRecordList>> ListLeaderboardRecords(
      Session session, std::string leaderboardId, std::vector<std::string> ownerIds, int limit,
      std::string cursor) override;
  Engine::Task<Result<Platform::GameServer::LeaderboardRecordList>> ListLeaderboardRecordsAroundOwner(
      Session session, std::string leaderboardId, std::string ownerId, int limit) override;
  Engine::Task<Result<std::vector<Platform::GameServer::StorageObjectAck>>> WriteStorageObjects(
      Session session, std::vector<Platform::GameServer::StorageObject> objects) override;
  Engine::Task<Result<std::vector<Platform::GameServer::StorageObject>>> ReadStorageObjects(
      Session session, std::vector<Platform::GameServer::StorageObjectId> ids) override;
  Engine::Task<Result<std::string>> Rpc(Session session, std::string id, std::optional<std::string> payload) override;
  void CloseSocket() override;

 private:
  struct Board {
    Operator rule = Operator::Best;
    std::vector<Platform::GameServer::LeaderboardRecord> records;  // in first-write order
  };

  // Waits for release in deferred mode; nothing in immediate mode.
  Engine::Task<void> Gate();
  void Record(std::string method, const Session* session, nlohmann::ordered_json args);
  // A scripted error for the method, consumed.
  std::optional<ApiError> TakeFailure(const std::string& method);
  // 401 unless the session's token was issued here and has not expired.
  std::optional<ApiError> CheckToken(const Session& session) const;
  Session Issue(const Platform::GameServer::Account& account);
  std::string Timestamp() const;
  // The board's records ranked (rank set), best first.
  std::vector<Platform::GameServer::LeaderboardRecord> Ranked(const Board& board) const;
  const Platform::GameServer::Account* AccountOf(const std::string& userId) const;

  Platform::GameServer::Client* previous_;
  Mode mode_ = Mode::Immediate;
  std::deque<Engine::CompletionSource<bool>> pending_;
  std::vector<Call> calls_;
  std::map<std::string, std::deque<ApiError>> failures_;

  std::int64_t now_ = 1'700'000'000;
  std::int64_t sessionLifetime_ = 3600;
  std::int64_t refreshLifetime_ = 7200;
  int nextAccount_ = 1;
  int nextToken_ = 1;
  std::map<std::string, std::string> deviceAccounts_;  // device id -> user id
  std::map<std::string, Platform::GameServer::Account> accounts_;
  std::vector<Session> issued_;

  bool createBoardsOnWrite_ = true;
  std::map<std::string, Board> boards_;
  std::uint64_t writeCounter_ = 0;
  std::map<std::tuple<std::string, std::string, std::string>, Platform::GameServer::StorageObject> storage_;
  std::map<std::string, RpcHandler> rpcs_;  // lower-case id
};

}  // namespace TestSupport
