#pragma once

// An in-process game server for tests and benchmarks: the v2 REST subset the game calls
// (device login, session refresh, account, leaderboards, storage, remote procedures) over plain
// HTTP on 127.0.0.1 and a free port, with fault injection and a request log.
//
// Server behaviour worth knowing on the client side
// - Answers follow the real server: snake_case fields, 64-bit integers (score, subscore, rank,
//   rank_count) as decimal strings, RFC 3339 UTC times ("2024-05-01T12:00:00Z"), and fields that
//   are empty, false or zero left out: a score of 0 has no "score" field, a login of an existing
//   device has no "created" field, an empty list answer is "{}".
// - Errors: {"code":N,"message":"..."} with the status of the code (3→400, 5→404, 6→409, 7→403,
//   13→500, 14→503, 16→401); under /v2/rpc/ {"error":"...","message":"...","code":N}.
// - The clock is the server's own: it starts at the real time of construction and then stands
//   still until a test sets or advances it. Tokens expire by that clock (auth 60 s, refresh
//   3600 s by default); a token is expired when now > exp.
// - A listing without a limit returns one record; a listing around an owner who has no record
//   on the board returns the top of the board (the caller has to look for its own row).
// - Leaderboard writes: score and subscore as decimal strings or integers; operator 0 applies
//   the board's rule (every game board: best, highest first), 1 best, 2 set, 3 increment,
//   4 decrement (never below 0); metadata must be JSON object text, "" keeps the old one.
//   Equal scores rank by who reached the score first.
//
// The race procedures (remote procedure ids matched without regard to case)
//   Each answer that carries a room has as its payload the JSON text of a room object
//     {"collection":"tournament_rooms","key":"<room key>","user_id":"<system user id>",
//      "create_time":"<RFC 3339>","value":"<JSON text of the room value>"}
//   whose value text is
//     {"duration":<s>,"maxPlayerCount":5,"playerCount":<n>,"status":<1 running, 2 over>,
//      "maxScore":<target>,"players":[{"userId":"...","score":<n>,"hasShowResult":<0|1>,
//      "metadata":"<text the player joined with>","completedRank":<-1 or finishing order>}]}
//   so the HTTP body nests text three deep: {"payload":"{\"collection\":...,\"value\":\"{\\\"duration\\\"..."}.
//   Every field of the value is always written; players are listed in joining order.
// - "GetTournamentRoom", no payload: the caller's current room; payload "" when it has none.
// - "JoinTournamentRoom", payload {"time":<s>,"metaData":"<text>","maxScore":<n>}: a caller
//   already in a room gets that room back unchanged. Otherwise the caller takes a seat in the
//   oldest room that is still running, has a free seat (five), the same time and maxScore and
//   does not list the caller already, or in a new room created now. time or maxScore missing,
//   not an integer or not above 0: the server defaults (3600 s, 30). metaData is stored as
//   the player's "metadata" text as it came. The player starts with score 0, hasShowResult 0,
//   completedRank -1.
// - "AddScoreTournamentRoom", payload {"score":<n ≥ 0>,"key":"<room key>"}: taken only from a
//   caller seated in that room, while the room is running (now < create_time + duration) and
//   while the caller's score is below maxScore. The score grows by n, clamped at maxScore;
//   reaching maxScore gives completedRank = the room's next finishing place (0, 1, 2, ...).
//   Taken: the room. Refused: payload "". An optional "uploadId" (text) names the upload: a
//   second upload of an id the room has taken from that player changes nothing and answers the
//   room as taken (its first answer may have been lost), whatever the room's state is now.
// - "UpdateShowResultTournamentRoom", payload {"score":0,"key":"<room key>"}: for a player
//   listed in the room, sets hasShowResult 1 and frees the player from the room (the next
//   "GetTournamentRoom" answers "", the next join seats it anew); the player stays listed.
//   Answer: the room (again, for a player already freed). Unknown room: 404 code 5; caller not
//   listed: 403 code 7.
// - A payload that is not a JSON object, or a score or key of the wrong type: 400 code 3.
// A room's status is 1 until its duration has run out, then 2; the server never reports a
// single player's finish in the status (completedRank says it).
//
// The install-tracking procedures (ids matched without regard to case)
//   The model is per account (the caller's user id) and per store (AppPlatformType 10 or 20):
//   tracking pairs (tracker app, tracked app) in registration order; the installed apps in install
//   order and their version, which starts at 0 and grows by one with every install taken; per
//   tracker, the tracked apps whose install reward is pending (in the order they arose) and those
//   approved. Payloads are JSON object text, answers compact JSON text with the keys in the order
//   written here. A payload that is not an object, or a key named below that is missing or not a
//   32-bit integer (Version: text or null), answers 400 code 3; keys not named are ignored. An
//   AppPlatformType other than 10 or 20 answers {"Result":0} (get_unrewarded_installs and
//   get_installed_apps: 400 code 3).
// - "register_app_install_tracking" {"AppPlatformType":n,"TrackerAppId":a,"TrackedAppId":b}:
//   a == b: {"Result":0}; the pair already registered: {"Result":20}; otherwise the pair is
//   stored: {"Result":10}.
// - "register_app_install" {"AppPlatformType":n,"TrackedAppId":b}: b already installed:
//   {"Result":20}. Otherwise b is installed (the version grows by one) and joins the pending
//   rewards of every tracker that tracks b and has had no reward for b yet (pending or approved),
//   in pair order: {"Result":10} when a tracker tracks b, else {"Result":30} (the install is still
//   recorded). A pair registered after its app was installed earns no reward.
// - "get_unrewarded_installs" {"AppPlatformType":n,"TrackerAppId":a}: a tracker without any
//   registered pair: {}; otherwise {"TrackedAppUnapprovedRewardInfos":[{"AppId":b},...]} in
//   pending order ([] when nothing is pending).
// - "approve_install_rewards" {"AppPlatformType":n,"TrackerAppId":a}: every pending reward of the
//   tracker becomes approved: {"Result":10}; nothing pending: {"Result":20}.
// - "get_installed_apps" {"Version":<text or null>,"AppPlatformType":n}: always the whole current
//   state, {"Version":"<version in decimal>","AppIds":[b,...]} in install order ("0" and [] before
//   any install); the version sent is only logged with the request.
// Fault paths are matched by prefix: "/v2/rpc/register_app_install" also catches
// "/v2/rpc/register_app_install_tracking". AnswerPayloadNext replaces the answer of one procedure
// by id instead.

#include "tests/support/served_http_server.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <tuple>
#include <vector>

namespace TestSupport {

class LoopbackGameServer {
 public:
  enum class SortOrder { Descending, Ascending };
  // The board's own rule, applied by a write whose operator is 0.
  enum class Operator { Best = 1, Set = 2, Increment = 3, Decrement = 4 };

  struct BoardConfig {
    std::string id;
    SortOrder order = SortOrder::Descending;
    Operator rule = Operator::Best;
  };
  // "rank_0" ... "rank_8", "history", "science", "movies", "sports", "geography": descending, best.
  static std::vector<BoardConfig> DefaultBoards();

  struct Options {
    std::string serverKey;  // empty: 32 random lower-case hexadecimal digits (see ServerKey)
    std::chrono::seconds authTokenLifetime{60};
    std::chrono::seconds refreshTokenLifetime{3600};
    std::optional<std::int64_t> startUnixSeconds;  // none: the real time at construction
    int raceDuration = 3600;
    int raceMaxScore = 30;
    int roomCapacity = 5;
    std::vector<BoardConfig> boards = DefaultBoards();
  };

  // Faults replace the answer of the next `count` requests whose path starts with pathPrefix
  // (empty: any path). Without afterHandling the request has no effect on the server; with it
  // the request takes effect and only its answer is replaced (or lost).
  enum class FaultKind {
    Status,          // the given status with an error body
    EmptyBody,       // 200 with no body
    MalformedJson,   // 200 with a body that is not JSON
    DropConnection,  // the connection is closed without any answer
  };
  struct Fault {
    FaultKind kind = FaultKind::Status;
    int status = 500;
    int count = 1;
    std::string pathPrefix;
    bool afterHandling = false;
  };

  struct LoggedRequest {
    std::string method;
    std::string path;   // decoded, without the query
    std::string query;  // raw text after '?', empty when none
    std::multimap<std::string, std::string> params;
    std::map<std::string, std::string> headers;  // lower-case names
    std::string body;
    int status = 0;        // the answer's status; 0 while unanswered or when dropped
    bool dropped = false;  // closed without an answer

    // The header's value, "" when absent; the name in any case.
    std::string Header(const std::string& name) const;
  };

  struct BoardRecord {
    std::string ownerId;
    std::string username;
    std::int64_t score = 0;
    std::int64_t subscore = 0;
    std::string metadata;
    std::int64_t rank = 0;  // 1-based place in board order
    int numScore = 0;       // writes that reached the record
    std::int64_t createTime = 0;
    std::int64_t updateTime = 0;
  };
  // A record of another player, written straight into a board. Empty ownerId or username:
  // generated. The metadata text is stored as given (empty or malformed included).
  struct SeedRecord {
    std::string ownerId;
    std::string username;
    std::int64_t score = 0;
    std::int64_t subscore = 0;
    std::string metadata;
  };

  struct AccountInfo {
    std::string userId;
    std::string username;
    std::string displayName;
    std::vector<std::string> deviceIds;
  };

  struct StoredObject {
    std::string collection;
    std::string key;
    std::string userId;
    std::string value;
    std::string version;
    int permissionRead = 1;
    int permissionWrite = 1;
    std::int64_t createTime = 0;
    std::int64_t updateTime = 0;
  };

  struct RacePlayer {
    std::string userId;
    int score = 0;
    int hasShowResult = 0;
    std::string metadata;
    int completedRank = -1;
  };
  struct RaceRoom {
    std::string key;
    std::int64_t createTime = 0;  // Unix seconds
    int duration = 0;
    int maxScore = 0;
    int maxPlayerCount = 5;
    std::vector<RacePlayer> players;
  };
  static constexpr int RoomRunning = 1;
  static constexpr int RoomOver = 2;
  // Owner of server-owned objects (rooms, storage objects written without a user).
  static constexpr const char* SystemUserId = "00000000-0000-0000-0000-000000000000";

  // A remote procedure of a test's own.
  struct RpcCall {
    std::string id;  // lower case
    std::string userId;
    std::string username;
    std::string payload;
  };
  struct RpcOutcome {
    bool ok = true;
    std::string payload;
    int code = 0;
    std::string message;

    static RpcOutcome Payload(std::string text);
    static RpcOutcome Error(int code, std::string message);
  };
  using RpcHandler = std::function<RpcOutcome(const RpcCall&)>;

  // One account's install-tracking model on one store (see the procedures above).
  struct TrackingState {
    std::vector<std::pair<std::int32_t, std::int32_t>> pairs;  // (tracker, tracked), registration order
    std::vector<std::int32_t> installed;                       // install order
    std::int64_t version = 0;
    std::map<std::int32_t, std::vector<std::int32_t>> pending;   // tracker → tracked apps, in arising order
    std::map<std::int32_t, std::vector<std::int32_t>> approved;  // tracker → tracked apps, in approval order
  };
  static constexpr int AndroidPlatform = 10;
  static constexpr int IOSPlatform = 20;

  LoopbackGameServer();
  explicit LoopbackGameServer(Options options);
  ~LoopbackGameServer();
  LoopbackGameServer(const LoopbackGameServer&) = delete;
  LoopbackGameServer& operator=(const LoopbackGameServer&) = delete;

  // Binds 127.0.0.1 on a free port and serves on a thread of its own; false when binding fails.
  bool Start();
  // Stops serving and waits for the server thread; delayed requests are cut short.
  void Stop();
  bool Running() const;
  int Port() const;
  std::string BaseUrl() const;  // "http://127.0.0.1:<port>"
  std::string ServerKey() const;

  // The server clock, Unix seconds.
  std::int64_t Now() const;
  void SetNow(std::int64_t unixSeconds);
  void AdvanceClock(std::chrono::seconds by);
  void SetTokenLifetimes(std::chrono::seconds auth, std::chrono::seconds refresh);
  void SetRaceDefaults(int durationSeconds, int maxScore);

  // Accounts.
  std::string CreateAccount(const std::string& deviceId, const std::string& username = {});
  std::optional<AccountInfo> AccountOf(const std::string& userId) const;
  std::optional<std::string> UserIdOfDevice(const std::string& deviceId) const;
  // An auth token for an existing account, as a login would give it.
  std::optional<std::string> IssueAuthToken(const std::string& userId);

  // Leaderboards.
  void ConfigureBoard(const BoardConfig& config);  // creates the board or changes its rules
  void RemoveBoard(const std::string& id);
  bool HasBoard(const std::string& id) const;
  std::vector<std::string> SeedBoard(const std::string& id, const std::vector<SeedRecord>& records);
  // `count` players with scores top, top-1, ... and the same metadata text.
  std::vector<std::string> SeedBoard(const std::string& id, int count, std::int64_t topScore,
                                     const std::string& metadata);
  std::optional<std::vector<BoardRecord>> BoardContents(const std::string& id) const;  // board order
  int RecordCount(const std::string& id, const std::string& ownerId) const;
  int RecordCountForOwner(const std::string& ownerId) const;  // over every board

  // Storage.
  std::optional<StoredObject> StorageObjectOf(const std::string& collection, const std::string& key,
                                              const std::string& userId) const;
  void PutStorageObject(StoredObject object);

  // Remote procedures; a test's own procedure takes precedence over a built-in one of that id.
  void RegisterRpc(const std::string& id, RpcHandler handler);

  // Race rooms.
  std::vector<RaceRoom> Rooms() const;  // in creation order
  std::optional<RaceRoom> RoomOf(const std::string& userId) const;
  // Puts a room as given (any number of players; empty key: generated; createTime 0: now) and
  // seats every listed player without hasShowResult in it.
  std::string PutRoom(RaceRoom room);
  std::optional<int> RoomStatus(const std::string& key) const;

  // Install tracking: a copy of an account's model on a store, none while it has none; and a
  // model put in place as given (replacing the account's model on that store).
  std::optional<TrackingState> TrackingOf(const std::string& userId, int platform = AndroidPlatform) const;
  void PutTracking(const std::string& userId, TrackingState state, int platform = AndroidPlatform);

  // Faults and delays.
  void InjectFault(Fault fault);
  void FailNext(int count, int status, const std::string& pathPrefix = {});
  void AnswerEmptyNext(int count, const std::string& pathPrefix = {});
  void AnswerMalformedNext(int count, const std::string& pathPrefix = {});
  void DropNext(int count, const std::string& pathPrefix = {});
  // Every later request under the prefix waits this long before it is handled; 0 removes it.
  void SetDelay(std::chrono::milliseconds delay, const std::string& pathPrefix = {});
  // The next `count` calls of the procedure (id in any case, from an authorised caller) answer 200
  // with {"payload": payloadText}, whatever their payload, without reaching the procedure; the
  // text is sent as given ("", "null", "not json" included). Path faults come first.
  void AnswerPayloadNext(int count, std::string procedureId, std::string payloadText);
  void ClearFaults();  // faults, delays and replaced procedure answers

  // The request log, in arrival order.
  std::vector<LoggedRequest> Requests() const;
  std::vector<LoggedRequest> RequestsTo(const std::string& pathPrefix) const;
  void ClearRequests();

  // Forgets accounts, records, storage, rooms, install tracking, faults, delays and the log; keeps
  // the board configuration, the test's procedures, the clock and the settings.
  void Reset();

 private:
  // What the HTTP layer gets back for a request.
  struct Answer {
    int status = 200;
    std::string body;
    bool drop = false;
  };
  struct User {
    std::string id;
    std::string username;
    std::string displayName;
    std::vector<std::string> devices;
    std::int64_t createTime = 0;
    std::int64_t updateTime = 0;
  };
  struct Entry {
    BoardRecord record;
    std::uint64_t sequence = 0;  // order among equal scores: earlier first
  };
  struct Board {
    BoardConfig config;
    std::map<std::string, Entry> records;
    std::uint64_t nextSequence = 0;
  };
  struct Room {
    RaceRoom data;
    int nextCompletedRank = 0;
    // (user id, upload id) of every score upload taken with an id.
    std::set<std::pair<std::string, std::string>> takenUploads;
  };
  struct Caller {
    std::string userId;
    std::string username;
  };
  struct Delay {
    std::chrono::milliseconds delay{0};
    std::string pathPrefix;
  };
  struct Claims {
    std::string userId;
    std::string username;
    std::int64_t expiresAt = 0;
  };
  using StorageKey = std::tuple<std::string, std::string, std::string>;
  using TrackingKey = std::pair<std::string, int>;  // user id, store
  struct PayloadOverride {
    std::string procedureId;  // lower case
    std::string payload;
    int count = 0;
  };

  // Logs the request, applies delays and faults, and routes it.
  Answer Process(LoggedRequest request);
  // Routing (the caller holds the lock; a test's procedure is called with it released).
  Answer Route(std::unique_lock<std::mutex>& lock, const LoggedRequest& request);
  std::optional<Caller> Bearer(const LoggedRequest& request) const;
  bool BasicOk(const LoggedRequest& request) const;

  // Accounts and sessions.
  Answer AuthenticateDevice(const LoggedRequest& request);
  Answer RefreshSession(const LoggedRequest& request);
  Answer GetAccount(const Caller& caller) const;
  Answer UpdateAccount(const Caller& caller, const LoggedRequest& request);
  User& NewUser(const std::string& username);
  std::string SessionAnswer(const User& user, bool created) const;
  std::string MakeToken(const User& user, std::int64_t lifetime, const std::string& secret) const;
  std::optional<Claims> VerifyToken(const std::string& token, const std::string& secret) const;
  bool UsernameTaken(const std::string& username, const std::string& exceptUserId) const;

  // Leaderboards.
  Answer WriteRecord(const Caller& caller, const std::string& boardId, const LoggedRequest& request);
  Answer DeleteRecord(const Caller& caller, const std::string& boardId);
  Answer ListRecords(const std::string& boardId, const LoggedRequest& request) const;
  Answer ListAroundOwner(const std::string& boardId, const std::string& ownerId,
                         const LoggedRequest& request) const;
  static std::vector<const Entry*> Ordered(const Board& board);
  void CreateBoards();

  // Storage.
  Answer WriteStorage(const Caller& caller, const LoggedRequest& request);
  Answer ReadStorage(const Caller& caller, const LoggedRequest& request) const;

  // Remote procedures.
  Answer CallRpc(std::unique_lock<std::mutex>& lock, const Caller& caller, const std::string& id,
                 const LoggedRequest& request);
  std::optional<RpcOutcome> BuiltInRpc(const std::string& id, const RpcCall& call);
  RpcOutcome GetTournamentRoom(const RpcCall& call) const;
  RpcOutcome JoinTournamentRoom(const RpcCall& call);
  RpcOutcome AddScoreTournamentRoom(const RpcCall& call);
  RpcOutcome UpdateShowResultTournamentRoom(const RpcCall& call);
  std::string RoomText(const Room& room) const;
  int StatusOf(const RaceRoom& room) const;
  std::optional<RpcOutcome> TrackingRpc(const std::string& id, const RpcCall& call);
  RpcOutcome RegisterAppInstallTracking(const RpcCall& call);
  RpcOutcome RegisterAppInstall(const RpcCall& call);
  RpcOutcome GetUnrewardedInstalls(const RpcCall& call) const;
  RpcOutcome ApproveInstallRewards(const RpcCall& call);
  RpcOutcome GetInstalledApps(const RpcCall& call) const;
  const TrackingState* FindTracking(const std::string& userId, int platform) const;
  std::optional<std::string> TakePayloadOverride(const std::string& procedureId);

  // Faults.
  std::optional<Fault> TakeFault(const std::string& path);
  std::chrono::milliseconds DelayFor(const std::string& path) const;
  static Answer FaultAnswer(const Fault& fault, const std::string& path);

  // Shared helpers.
  static Answer Error(int code, const std::string& message);
  static Answer RpcError(int code, const std::string& message);
  static int StatusOfCode(int code);
  std::string NewId() const;
  static std::string RandomText(std::size_t length, std::string_view alphabet);
  static std::string Base64UrlEncode(std::string_view bytes);
  static std::optional<std::string> Base64Decode(std::string_view text, bool url);
  std::string FormatTime(std::int64_t unixSeconds) const;

  Options options_;
  std::string serverKey_;
  std::string authSecret_;
  std::string refreshSecret_;

  mutable std::mutex mutex_;
  std::condition_variable stopSignal_;
  bool stopping_ = false;
  std::int64_t now_ = 0;
  std::map<std::string, BoardConfig> boardConfigs_;
  std::map<std::string, User> users_;
  std::map<std::string, std::string> devices_;  // device id → user id
  std::map<std::string, Board> boards_;
  std::map<StorageKey, StoredObject> storage_;
  std::map<std::string, Room> rooms_;
  std::vector<std::string> roomOrder_;
  std::map<std::string, std::string> seats_;  // user id → room key
  std::map<std::string, RpcHandler> rpcs_;
  std::map<TrackingKey, TrackingState> tracking_;
  std::vector<PayloadOverride> payloadOverrides_;
  std::vector<Fault> faults_;
  std::vector<Delay> delays_;
  std::vector<LoggedRequest> log_;

  ServedHttpServer http_;
};

}  // namespace TestSupport
