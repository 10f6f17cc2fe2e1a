#pragma once

#include "engine/completion_source.h"
#include "engine/event.h"
#include "engine/task.h"
#include "game/data/classes.h"
#include "game/data/race/room_data.h"
#include "engine/singleton_behaviour.h"
#include "platform/game_server/client.h"
#include "platform/game_server/types.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Fenra::Database {

// The game's only door to its game server: the device login, the session check in front of every
// server call, the account record, the leaderboard, display-name and feedback operations, and the
// race-room calls.
//
// The client is the Platform::GameServer::Client the app installs as Current(); this component
// does not create the transport. Without one, every call fails (logged) as if the network were
// down.
//
// Results. Operations whose failure the callers must tell apart from a plain "no" return a
// Platform::GameServer::Result: a value, or the library's ApiError that prevented it (a server
// answer when httpStatus is non-zero, else a transport failure). That is how "fails with the
// library's error" reads here: nothing is thrown, and the error is also logged (without tokens or
// the device identifier). Inside the value, false or none means the session check said no and the
// server was not called. The race-room calls answer none or false for every failure, the login
// inside their session check included, because their one caller treats all alike.
//
// Login and session. Every login is a fresh device login with the saved "deviceid" (created from
// Platform::Device::Current()->DeviceIdentifier() on the first run). Only one device login runs at
// a time: whoever needs one while another is under way waits for that one and shares its outcome;
// likewise a second Initialize joins the first. The client counts as active (clientActive) only
// once the account record of its login has arrived, and a session check made while Initialize is
// under way waits for it instead of failing. Tokens go to Platform::CredentialStore::Current()
// (committed at once), never to the preferences or the log.
//
// Main thread only; every task resumes there. Tasks waiting for a shared login resume through the
// host's main-thread queue, so a host must be running. A call that is still waiting (for the
// server or for a shared login) when the component is destroyed ends with its failure value
// without touching the component.
//
// Single instance (SingletonBehaviour): the first one created becomes Instance(); a later one
// destroys its own node. Not kept across scenes.
class GameServerManager final : public SingletonBehaviour<GameServerManager, SingleInstanceRule::FirstWins> {
 public:
  template <class T>
  using Result = Platform::GameServer::Result<T>;
  using ApiError = Platform::GameServer::ApiError;
  using LeaderboardRecords = std::vector<Classes::LeaderboardRecord>;

  // The join payload of a race, written {"time": …, "metaData": …, "maxScore": …}.
  struct RoomCreateData {
    // Race length in seconds (remote rfpDuration).
    int time = 0;
    // The player's Metadata as JSON text, nested as a string.
    std::string metaData;
    // Perfect answers needed to finish (remote rfpMaxScore).
    int maxScore = 0;

    friend void to_json(nlohmann::ordered_json& j, const RoomCreateData& value) {
      j = nlohmann::ordered_json::object();
      j["time"] = value.time;
      j["metaData"] = value.metaData;
      j["maxScore"] = value.maxScore;
    }
  };

  // Remote procedure ids of the race.
  static constexpr std::string_view GetTournamentRoomRPC = "GetTournamentRoom";
  static constexpr std::string_view JoinTournamentRoomRPC = "JoinTournamentRoom";
  static constexpr std::string_view AddScoreTournamentRoomRPC = "AddScoreTournamentRoom";
  static constexpr std::string_view UpdateShowResultTournamentRoomRPC = "UpdateShowResultTournamentRoom";

  // Entry names of the session's tokens in the credential store.
  static constexpr std::string_view AuthTokenCredential = "gameserver.auth_token";
  static constexpr std::string_view RefreshTokenCredential = "gameserver.refresh_token";

  static constexpr int LeaderboardPageSize = 30;
  static constexpr int PlayerRecordWindow = 2;
  static constexpr int AroundUsersWindow = 50;
  static constexpr int AroundUsersOthers = 4;
  static constexpr int MaxRoomPlayers = 5;
  // Display names keep at most this many UTF-16 units.
  static constexpr int MaxDisplayNameUnits = 14;
  // The avatars of the avatar table (assets/tables/avatars.json: indexes 0 to 17). An avatar index
  // read from a server row outside 0..avatarCount-1 is replaced before any sprite path sees it.
  static constexpr int DefaultAvatarCount = 18;
  // Built-in values of the remote race settings, used when no RemoteConfigManager exists.
  static constexpr int DefaultRfpDuration = 3600;
  static constexpr int DefaultRfpMaxScore = 30;

  GameServerManager() = default;
  // Calls waiting for a shared login or Initialize end with a failure.
  ~GameServerManager() override;

  static GameServerManager* Instance() { return instance; }

  // True once a login and its account fetch have succeeded, until a session check fails. Read
  // directly by most callers; change it through SetClientActive so the event is raised.
  bool clientActive = false;
  // Scene value: the number of avatars (see DefaultAvatarCount).
  int avatarCount = DefaultAvatarCount;
  // Unix seconds now, for the session's expiry; the system clock when empty (tests set it).
  std::function<std::int64_t()> unixTimeSource;

  // Raised on every change of clientActive made through SetClientActive.
  inline static Engine::Event<> onClientStatusChanged;

  // The installed client (Platform::GameServer::Client::Current()), or null.
  Platform::GameServer::Client* Client() const;
  // The current login session, or none.
  const std::optional<Platform::GameServer::Session>& Session() const { return session_; }
  // The account record of the last account fetch, or none.
  const std::optional<Platform::GameServer::Account>& Account() const { return account_; }

  bool ClientActive() const { return clientActive; }
  // Stores the flag; raises onClientStatusChanged when it changed.
  void SetClientActive(bool active);

  // ---- Connection and login ----

  // Logs in unless already active: true once logged in and the account is known; the library's
  // error when the login or the account fetch failed. Never false. A server that cannot be reached
  // is logged as one warning that names its address and says the game plays offline; other
  // failures are logged as errors.
  Engine::Task<Result<bool>> Initialize();
  // The gate in front of every server operation: false means the server must not be called. An
  // expired session is replaced by a fresh device login (shared with any login under way); an
  // error of that login is the result's error.
  Engine::Task<Result<bool>> CheckSession();
  // The device login: the saved "deviceid" (saved first from the device identifier when absent or
  // empty), create = true, no user name, no variables. Does not adopt the session (see OnAuth).
  Engine::Task<Result<Platform::GameServer::Session>> AuthenticateAsync();
  // Adopts a session: stores it and writes both tokens to the credential store, committed. Does not
  // change clientActive: the client becomes active when Initialize has the account too.
  void OnAuth(Platform::GameServer::Session session);
  // The account of the current session. A server error answer logs "Get Account Error".
  Engine::Task<Result<Platform::GameServer::Account>> GetAccount();

  // Not used by the game.
  // True while there is a session that has not expired.
  bool SessionActive() const;
  // Asks the library for a new session from the session's refresh token.
  Engine::Task<Result<Platform::GameServer::Session>> RefreshSessionAsync(Platform::GameServer::Session session);
  // The same steps as OnAuth.
  void OnSessionRefresh(Platform::GameServer::Session session);
  // Reachable: starts Initialize without waiting. Not reachable: closes the socket, marks the
  // client inactive and forgets the session.
  void OnNetworkReachChanged(bool reachable);
  // Marks the client inactive and forgets the session.
  void OnDisconnect();

  // ---- Leaderboards, display name and feedback ----
  // Each first waits for CheckSession: false there gives false or none without a server call; an
  // error there is the result's error.

  // Writes the player's score on the board: subscore 1, the metadata as JSON, the board's own rule.
  Engine::Task<Result<bool>> AddScore(std::string leaderboardId, int score, Classes::Metadata metadata);
  // Deletes the player's record on the board.
  Engine::Task<Result<bool>> DeleteScore(std::string leaderboardId);
  // The board's top rows (at most LeaderboardPageSize) in the server's order, each with its parsed
  // metadata; an empty list for an empty board.
  Engine::Task<Result<std::optional<LeaderboardRecords>>> GetLeaderboardRecords(std::string leaderboardId);
  // The player's own row (without owner id) from a listing of PlayerRecordWindow rows around the
  // player; none when the player has no row there.
  Engine::Task<Result<std::optional<Classes::LeaderboardRecord>>> GetPlayerRecord(std::string leaderboardId);
  // Sets the account's display name to FilterDisplayName(username) (the user name is sent
  // unchanged) and fetches the account again. A server error answer (of the update or the fetch)
  // gives false, logged; a transport failure is the result's error.
  Engine::Task<Result<bool>> UpdateUsername(std::string username);
  // Not used by the game: the player's own row (when present) followed by up to four other rows
  // drawn at random from a listing of AroundUsersWindow rows around the player.
  Engine::Task<Result<std::optional<LeaderboardRecords>>> GetAroundUsers(std::string leaderboardId);
  // Not used by the game: writes the feedback as the storage object "feedback_<language>" /
  // "level_<levelIndex>" without a session check and without waiting; a failure is only logged.
  void SendReportData(Classes::ReportData report);

  // The display name kept of a wanted name: its UTF-16 units that are letters (Lu, Ll, Lt, Lm, Lo)
  // or numbers (Nd, Nl, No), in order, at most MaxDisplayNameUnits of them, as UTF-8. Halves of
  // surrogate pairs are neither, so characters outside the basic plane are dropped.
  static std::string FilterDisplayName(std::string_view wanted);

  // ---- Race rooms ----
  // Each first waits for CheckSession; every failure gives none or false (logged).

  // The player's current room; the placeholder room (key "new", READY, the remote race length,
  // created now) when the server has none.
  Engine::Task<std::optional<UI::Modules::RoomData>> GetTournamentRoom();
  // Joins (or creates) a room with BuildRoomCreateData().
  Engine::Task<std::optional<UI::Modules::RoomData>> JoinTournamentRoom();
  // Adds perfect answers to the room's score; true when the server took them (a non-empty reply).
  // A non-empty upload id goes with them: the server counts an upload of an id it has already
  // taken only once, and answers it as taken. Sent once: the client never sends it again by itself.
  Engine::Task<bool> AddScoreTournamentRoom(int score, std::string key, std::string uploadId = {});
  // Tells the server the result has been shown; true for any reply.
  Engine::Task<bool> UpdateShowResultTournamentRoom(std::string key);

  // The player's Metadata for a join: the account's display name (else its user name), the device
  // language's name, the selected avatar, the VIP flag as "1" or "0", rank and perfect count 0.
  Classes::Metadata BuildJoinMetadata() const;
  // The join payload from the remote race settings as they are now.
  RoomCreateData BuildRoomCreateData() const;

  // A room reply turned into a room, for the current account (none without one); see the static form.
  std::optional<UI::Modules::RoomData> ConvertToRoomData(std::string_view reply) const;
  // A room reply turned into a room: parses it, its value and its creation time; trims it to
  // MaxRoomPlayers by dropping the lowest-scoring other players (the last listed among equals);
  // gives every player its parsed metadata, or a random placeholder profile when the metadata is
  // empty, null or unreadable, and an avatar index inside 0..avatarCount-1; and sets WAIT_CLAIM
  // when the own player has finished or the duration is 0 or less. None (logged) when the reply,
  // its value or its creation time cannot be read, or the own player is not in the room.
  static std::optional<UI::Modules::RoomData> ConvertToRoomData(std::string_view reply, const std::string& ownUserId,
                                                                int avatarCount);

  // The avatar index of a metadata text when it is a decimal integer in 0..avatarCount-1.
  static std::optional<int> ParseAvatarIndex(std::string_view text, int avatarCount);

 protected:
  void OnApplicationQuit() override;

 private:
  Engine::Task<Result<Platform::GameServer::Session>> Login();
  // The start of every server operation: the session check, then the client. An error (the
  // missing client logged under the operation's name); none when the check said no; else the client.
  Engine::Task<Result<Platform::GameServer::Client*>> OpenCall(std::string operation);
  Engine::Task<void> RunLogin();
  Engine::Task<void> RunInitialize();
  Engine::Task<void> WriteReport(Platform::GameServer::Session session, Platform::GameServer::StorageObject object);
  std::int64_t UnixNow() const;
  Classes::LeaderboardRecord ToRecord(const Platform::GameServer::LeaderboardRecord& row, bool withOwner) const;

  std::optional<Platform::GameServer::Session> session_;
  std::optional<Platform::GameServer::Account> account_;

  bool loginRunning_ = false;
  std::vector<Engine::CompletionSource<Result<Platform::GameServer::Session>>> loginWaiters_;
  bool initializeRunning_ = false;
  std::vector<Engine::CompletionSource<Result<bool>>> initializeWaiters_;
};

}  // namespace Fenra::Database
