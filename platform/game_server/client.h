#pragma once

#include "engine/task.h"
#include "platform/game_server/types.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace Platform::GameServer {

// The game server's REST API (device login, sessions, accounts, leaderboards, storage objects,
// remote procedures). Every call is a task that completes on the main thread; the transport runs
// elsewhere. Calls never throw: a failure is the Result's ApiError. Retries of server-side
// failures follow the client's retry policy.
class Client {
 public:
  virtual ~Client() = default;

  virtual Engine::Task<Result<Session>> AuthenticateDevice(std::string deviceId, bool create,
                                                           std::optional<std::string> username,
                                                           std::map<std::string, std::string> vars) = 0;
  virtual Engine::Task<Result<Session>> RefreshSession(std::string refreshToken) = 0;

  virtual Engine::Task<Result<Account>> GetAccount(Session session) = 0;
  // A field left none stays as it was on the server.
  virtual Engine::Task<Result<Empty>> UpdateAccount(Session session, std::optional<std::string> username,
                                                    std::optional<std::string> displayName) = 0;

  // operatorOverride 0 applies the board's own rule.
  virtual Engine::Task<Result<LeaderboardRecord>> WriteLeaderboardRecord(Session session, std::string leaderboardId,
                                                                        std::int64_t score, std::int64_t subscore,
                                                                        std::string metadata, int operatorOverride) = 0;
  virtual Engine::Task<Result<Empty>> DeleteLeaderboardRecord(Session session, std::string leaderboardId) = 0;
  virtual Engine::Task<Result<LeaderboardRecordList>> ListLeaderboardRecords(Session session,
                                                                            std::string leaderboardId,
                                                                            std::vector<std::string> ownerIds,
                                                                            int limit, std::string cursor) = 0;
  virtual Engine::Task<Result<LeaderboardRecordList>> ListLeaderboardRecordsAroundOwner(Session session,
                                                                                       std::string leaderboardId,
                                                                                       std::string ownerId,
                                                                                       int limit) = 0;

  virtual Engine::Task<Result<std::vector<StorageObjectAck>>> WriteStorageObjects(Session session,
                                                                                 std::vector<StorageObject> objects) = 0;
  virtual Engine::Task<Result<std::vector<StorageObject>>> ReadStorageObjects(Session session,
                                                                             std::vector<StorageObjectId> ids) = 0;

  // A remote procedure: the payload text goes as a JSON string literal (none: a call without
  // payload); the answer is the procedure's result text ("" for an empty result).
  virtual Engine::Task<Result<std::string>> Rpc(Session session, std::string id, std::optional<std::string> payload) = 0;

  // The realtime socket: the game never connects it, and closes it on quit.
  virtual void CloseSocket() = 0;

  static Client* Current();
  static Client* SetCurrent(Client* client);
};

}  // namespace Platform::GameServer
