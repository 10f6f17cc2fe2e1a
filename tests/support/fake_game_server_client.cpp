/*
 * Plays the game server in memory, so that code under test gets plausible answers without a
 * network. A coroutine call is logged first, then waits at the gate, then takes a scripted failure
 * if one is queued, then checks tokens and arguments, and only then touches accounts, boards,
 * storage or handlers. That order matters: a refused call is still in the log but has changed
 * nothing on the server side. Accounts, issued sessions and the settable clock are shared by these
 * calls, and the scripting methods change the same maps, so prepared data and data written by
 * calls cannot be told apart.
 */
#include "tests/support/fake_game_server_client.h"

#include <algorithm>
#include <cctype>
#include <ctime>
#include <utility>

namespace TestSupport {
namespace {

namespace GS = Platform::GameServer;
using Json = nlohmann::ordered_json;

// Collects bits in `buffer` and emits a digit for every six, without trailing padding signs. For
// "M" (77, binary 01001101) the loop emits 010011 = 19, "T"; the two bits left, 01, are filled up
// to 010000 = 16, "Q", giving "TQ".
std::string Base64Url(const std::string& bytes) {
  static constexpr char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
  std::string out;
  unsigned buffer = 0;
  int bits = 0;
  for (const char c : bytes) {
    // The cast keeps bytes above 127 from being sign-extended, which would set all the higher bits
    // of the buffer. Bits already emitted may stay in it: the mask ignores them and they are
    // shifted out of the unsigned value in time.
    buffer = (buffer << 8) | static_cast<unsigned char>(c);
    bits += 8;
    while (bits >= 6) {
      bits -= 6;
      out.push_back(kDigits[(buffer >> bits) & 0x3Fu]);
    }
  }
  if (bits > 0) out.push_back(kDigits[(buffer << (6 - bits)) & 0x3Fu]);
  return out;
}

// The serial number goes into both the payload and the last part, so two logins of one account in
// the same second still get different tokens. Token lookups compare whole strings and depend on
// that.
std::string Token(const std::string& userId, const std::string& username, std::int64_t expiresAt, int serial) {
  const Json header = {{"alg", "HS256"}, {"typ", "JWT"}};
  const Json payload = {{"uid", userId}, {"usn", username}, {"exp", expiresAt}, {"tid", serial}};
  return Base64Url(header.dump()) + "." + Base64Url(payload.dump()) + ".fake-signature-" + std::to_string(serial);
}

// Takes each character as unsigned char because std::tolower is undefined for negative values
// other than EOF.
std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// Keeps "not given" (null) apart from "given but empty" ("") in the recorded arguments. Both
// branches build a Json so that the conditional has one type.
Json OptionalText(const std::optional<std::string>& text) { return text ? Json(*text) : Json(nullptr); }

}  // namespace

FakeGameServerClient::FakeGameServerClient() : previous_(GS::Client::SetCurrent(this)) {}

// Fakes that overlap have to be destroyed in reverse order of construction; otherwise this would
// reinstall a client that is already gone.
FakeGameServerClient::~FakeGameServerClient() { GS::Client::SetCurrent(previous_); }

GS::ApiError FakeGameServerClient::ServerError(int httpStatus, int code, std::string message) {
  GS::ApiError error;
  error.httpStatus = httpStatus;
  error.code = code;
  error.message = std::move(message);
  error.answerStatus = httpStatus;
  return error;
}

// Sets the message alone and leaves the status and code fields at their defaults, since a failed
// connection brings no answer to take them from.
GS::ApiError FakeGameServerClient::TransportError(std::string message) {
  GS::ApiError error;
  error.message = std::move(message);
  return error;
}

// ---- Scripting ----

void FakeGameServerClient::FailNext(const std::string& method, ApiError error, int times) {
  // Appends to the method's queue, so errors from several calls come out in the order they were
  // scripted: one error with times = 2 and then another fail the next three calls. Zero or
  // negative times add nothing.
  for (int i = 0; i < times; ++i) failures_[method].push_back(error);
}

// On an existing board this changes the rule and keeps the records.
void FakeGameServerClient::AddLeaderboard(const std::string& id, Operator rule) { boards_[id].rule = rule; }

void FakeGameServerClient::SetRpcHandler(const std::string& id, RpcHandler handler) {
  // An empty handler is erased rather than stored, because calling an empty std::function throws;
  // with no entry, Rpc answers 404 instead.
  if (handler) {
    rpcs_[Lower(id)] = std::move(handler);
  } else {
    rpcs_.erase(Lower(id));
  }
}

// Repeating a device id returns the same account and uses up no number. The id's length is not
// checked here, so tests can name other players' devices briefly; AuthenticateDevice checks it
// before coming here.
GS::Account FakeGameServerClient::AddAccount(const std::string& deviceId) {
  if (const auto known = deviceAccounts_.find(deviceId); known != deviceAccounts_.end()) {
    return accounts_.at(known->second);
  }
  const int number = nextAccount_++;
  GS::Account account;
  account.userId = "user-" + std::to_string(number);
  account.username = "player" + std::to_string(number);
  deviceAccounts_[deviceId] = account.userId;
  accounts_[account.userId] = account;
  return account;
}

void FakeGameServerClient::SetDisplayName(const std::string& userId, const std::string& displayName) {
  if (const auto found = accounts_.find(userId); found != accounts_.end()) found->second.displayName = displayName;
}

// Creates the board if it is missing and accepts an owner without an account. The rule applies
// from the owner's second write on: the first score is stored as given, even under Decrement.
void FakeGameServerClient::PutLeaderboardRecord(const std::string& leaderboardId, const std::string& ownerId,
                                                std::int64_t score, std::string metadata, std::int64_t subscore) {
  Board& board = boards_[leaderboardId];
  const GS::Account* account = AccountOf(ownerId);
  auto found = std::find_if(board.records.begin(), board.records.end(),
                            [&ownerId](const GS::LeaderboardRecord& r) { return r.ownerId == ownerId; });
  if (found == board.records.end()) {
    GS::LeaderboardRecord record;
    record.leaderboardId = leaderboardId;
    record.ownerId = ownerId;
    record.createTime = Timestamp();
    board.records.push_back(record);
    // push_back may have moved the vector's elements, so the iterator from the search cannot be
    // used any more and is taken anew.
    found = std::prev(board.records.end());
    found->score = score;
    found->subscore = subscore;
  } else {
    switch (board.rule) {
      case Operator::Best:
        // The subscore counts only on equal scores. With 100/5 stored, 100/7 replaces it, but
        // 90/99 does not.
        if (score > found->score || (score == found->score && subscore > found->subscore)) {
          found->score = score;
          found->subscore = subscore;
        }
        break;
      case Operator::Set:
        found->score = score;
        found->subscore = subscore;
        break;
      case Operator::Increment:
        found->score += score;
        found->subscore += subscore;
        break;
      case Operator::Decrement:
        found->score -= score;
        found->subscore -= subscore;
        break;
    }
  }
  // The name is copied at each write, so a renamed account shows its new name on the board from
  // its next write. These fields are updated even when Best kept the old score.
  found->username = account != nullptr ? account->username : ownerId;
  found->metadata = std::move(metadata);
  found->updateTime = Timestamp();
  ++writeCounter_;
}

// ---- Deferred calls ----

bool FakeGameServerClient::CompleteNext() {
  if (pending_.empty()) return false;
  // The gate leaves the queue before it is completed, so pending_ is already correct for whatever
  // code the completion sets off.
  const Engine::CompletionSource<bool> gate = std::move(pending_.front());
  pending_.pop_front();
  gate.SetResult(true);
  return true;
}

int FakeGameServerClient::CompleteAll() {
  int count = 0;
  // The number of rounds is fixed at the start, so calls that join the queue during the loop do
  // not prolong it. CompleteNext is still tested in case the queue runs out earlier.
  for (std::size_t held = pending_.size(); held > 0 && CompleteNext(); --held) ++count;
  return count;
}

Engine::Task<void> FakeGameServerClient::Gate() {
  // The mode is read once, as a call reaches the gate. Switching to Immediate later does not
  // release calls already held; they still need CompleteNext or CompleteAll.
  if (mode_ == Mode::Immediate) co_return;
  Engine::CompletionSource<bool> gate;
  // The queue gets a copy while this coroutine waits on its own object, which relies on copies of
  // a completion source sharing one completion.
  pending_.push_back(gate);
  co_await gate;
}

// ---- Records ----

void FakeGameServerClient::Record(std::string method, const Session* session, Json args) {
  // Copies the token out of the session, so the log does not depend on the caller's object.
  // Coroutine calls record before their gate, which puts held calls in the log at once.
  calls_.push_back(Call{std::move(method), session != nullptr ? session->authToken : std::string(), std::move(args)});
}

std::vector<FakeGameServerClient::Call> FakeGameServerClient::CallsOf(const std::string& method) const {
  std::vector<Call> out;
  for (const Call& call : calls_) {
    if (call.method == method) out.push_back(call);
  }
  return out;
}

int FakeGameServerClient::CallCount(const std::string& method) const {
  return static_cast<int>(std::count_if(calls_.begin(), calls_.end(), [&](const Call& c) { return c.method == method; }));
}

int FakeGameServerClient::ServerCallCount() const {
  return static_cast<int>(calls_.size()) - CallCount("CloseSocket");
}

std::optional<GS::Account> FakeGameServerClient::FindAccount(const std::string& userId) const {
  if (const GS::Account* account = AccountOf(userId)) return *account;
  return std::nullopt;
}

std::optional<GS::Account> FakeGameServerClient::AccountOfDevice(const std::string& deviceId) const {
  const auto found = deviceAccounts_.find(deviceId);
  if (found == deviceAccounts_.end()) return std::nullopt;
  return FindAccount(found->second);
}

std::optional<GS::LeaderboardRecord> FakeGameServerClient::FindRecord(const std::string& leaderboardId,
                                                                      const std::string& ownerId) const {
  const auto board = boards_.find(leaderboardId);
  if (board == boards_.end()) return std::nullopt;
  // Searches the ranked copy instead of board.records because the rank is filled in only there.
  for (const GS::LeaderboardRecord& record : Ranked(board->second)) {
    if (record.ownerId == ownerId) return record;
  }
  return std::nullopt;
}

std::vector<GS::StorageObject> FakeGameServerClient::StorageObjects() const {
  std::vector<GS::StorageObject> out;
  // The order is that of the map key (collection, then key, then user id), not the order of
  // writing.
  for (const auto& [id, object] : storage_) out.push_back(object);
  return out;
}

// ---- Helpers ----

std::optional<GS::ApiError> FakeGameServerClient::TakeFailure(const std::string& method) {
  const auto found = failures_.find(method);
  // A queue emptied by earlier calls stays in the map, so both a missing entry and an empty queue
  // mean that nothing is scripted.
  if (found == failures_.end() || found->second.empty()) return std::nullopt;
  ApiError error = std::move(found->second.front());
  found->second.pop_front();
  return error;
}

std::optional<GS::ApiError> FakeGameServerClient::CheckToken(const Session& session) const {
  const auto issued = std::find_if(issued_.begin(), issued_.end(),
                                   [&session](const Session& s) { return s.authToken == session.authToken; });
  // The expiry comes from the session as issued, not from the caller's copy. The last second still
  // counts: a session issued at 1000 with a lifetime of 3600 passes at 4600 and is refused at
  // 4601.
  if (issued == issued_.end() || now_ > issued->expiresAt) return ServerError(401, 16, "Auth token invalid");
  return std::nullopt;
}

// Earlier sessions of the account stay in issued_ and remain usable until their own expiry; a new
// login or refresh does not revoke them.
GS::Session FakeGameServerClient::Issue(const GS::Account& account) {
  Session session;
  session.userId = account.userId;
  session.username = account.username;
  session.expiresAt = now_ + sessionLifetime_;
  session.refreshExpiresAt = now_ + refreshLifetime_;
  const int serial = nextToken_++;
  session.authToken = Token(account.userId, account.username, session.expiresAt, serial);
  // Both tokens share a serial, so with equal lifetimes they would be the same string; the suffix
  // keeps them apart.
  session.refreshToken = Token(account.userId, account.username, session.refreshExpiresAt, serial) + "-refresh";
  issued_.push_back(session);
  return session;
}

// Formats the fake clock as UTC, so times in records repeat exactly from run to run and move only
// with SetNow or Advance. A four-digit year gives 20 characters, which fit the buffer with the
// terminator.
std::string FakeGameServerClient::Timestamp() const {
  const auto seconds = static_cast<std::time_t>(now_);
  std::tm fields{};
  ::gmtime_r(&seconds, &fields);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &fields);
  return text;
}

// Sorts a copy, because the stored first-write order is what settles ties through the stable sort.
// Equal rows still get different ranks: scores 50, 80, 80 in write order are ranked 3, 1, 2.
std::vector<GS::LeaderboardRecord> FakeGameServerClient::Ranked(const Board& board) const {
  std::vector<GS::LeaderboardRecord> ranked = board.records;
  std::stable_sort(ranked.begin(), ranked.end(), [](const GS::LeaderboardRecord& a, const GS::LeaderboardRecord& b) {
    if (a.score != b.score) return a.score > b.score;
    return a.subscore > b.subscore;
  });
  for (std::size_t i = 0; i < ranked.size(); ++i) ranked[i].rank = static_cast<std::int64_t>(i) + 1;
  return ranked;
}

// The pointer stays valid while accounts are added, as std::map does not move its entries and this
// class erases none.
const GS::Account* FakeGameServerClient::AccountOf(const std::string& userId) const {
  const auto found = accounts_.find(userId);
  return found == accounts_.end() ? nullptr : &found->second;
}

// ---- The client ----

Engine::Task<GS::Result<GS::Session>> FakeGameServerClient::AuthenticateDevice(std::string deviceId, bool create,
                                                                                std::optional<std::string> username,
                                                                                std::map<std::string, std::string> vars) {
  // Starts as an object so that empty vars are recorded as {} and not as null.
  Json recordedVars = Json::object();
  for (const auto& [name, value] : vars) recordedVars[name] = value;
  Record("AuthenticateDevice", nullptr,
         Json{{"deviceId", deviceId}, {"create", create}, {"username", OptionalText(username)}, {"vars", recordedVars}});
  Engine::Task<void> gate = Gate();
  co_await gate;
  if (auto failure = TakeFailure("AuthenticateDevice")) co_return *failure;
  // Both limits are allowed: 10 and 128 bytes pass, 9 and 129 are refused.
  if (deviceId.size() < 10 || deviceId.size() > 128) co_return ServerError(400, 3, "Device ID invalid");
  if (!create && deviceAccounts_.find(deviceId) == deviceAccounts_.end()) {
    co_return ServerError(404, 5, "User account not found");
  }
  // Has to be read before AddAccount, which registers the device and would make every login look
  // like a returning one.
  const bool created = deviceAccounts_.find(deviceId) == deviceAccounts_.end();
  GS::Account account = AddAccount(deviceId);
  Session session = Issue(account);
  // Set on the returned session alone; the copy that Issue put into issued_ does not get it.
  session.created = created;
  co_return session;
}

Engine::Task<GS::Result<GS::Session>> FakeGameServerClient::RefreshSession(std::string refreshToken) {
  Record("RefreshSession", nullptr, Json{{"refreshToken", refreshToken}});
  Engine::Task<void> gate = Gate();
  co_await gate;
  if (auto failure = TakeFailure("RefreshSession")) co_return *failure;
  const auto issued = std::find_if(issued_.begin(), issued_.end(),
                                   [&refreshToken](const Session& s) { return s.refreshToken == refreshToken; });
  if (issued == issued_.end() || now_ > issued->refreshExpiresAt) {
    co_return ServerError(401, 16, "Refresh token invalid or expired");
  }
  // The account is looked up before Issue, which appends to issued_ and may invalidate the
  // `issued` iterator. The refresh token is not used up: until it expires, it can be exchanged
  // again for another new pair.
  const GS::Account* account = AccountOf(issued->userId);
  if (account == nullptr) co_return ServerError(404, 5, "User account not found");
  Session session = Issue(*account);
  co_return session;
}

// The session is taken by value, so the coroutine keeps its own copy while the call is held and
// the caller's may change or go away.
Engine::Task<GS::Result<GS::Account>> FakeGameServerClient::GetAccount(Session session) {
  Record("GetAccount", &session, Json::object());
  Engine::Task<void> gate = Gate();
  co_await gate;
  if (auto failure = TakeFailure("GetAccount")) co_return *failure;
  if (auto denied = CheckToken(session)) co_return *denied;
  const GS::Account* account = AccountOf(session.userId);
  if (account == nullptr) co_return ServerError(404, 5, "User account not found");
  co_return *account;
}

Engine::Task<GS::Result<GS::Empty>> FakeGameServerClient::UpdateAccount(Session session,
                                                                         std::optional<std::string> username,
                                                                         std::optional<std::string> displayName) {
  Record("UpdateAccount", &session, Json{{"username", OptionalText(username)}, {"displayName", OptionalText(displayName)}});
  Engine::Task<void> gate = Gate();
  co_await gate;
  if (auto failure = TakeFailure("UpdateAccount")) co_return *failure;
  if (auto denied = CheckToken(session)) co_return *denied;
  const auto found = accounts_.find(session.userId);
  if (found == accounts_.end()) co_return ServerError(404, 5, "User account not found");
  if (username.has_value()) {
    // Refused before either field is written, so a bad username does not leave a new display name
    // behind. An empty display name is accepted and stored.
    if (username->empty()) co_return ServerError(400, 3, "Username must not be empty");
    found->second.username = *username;
  }
  if (displayName.has_value()) found->second.displayName = *displayName;
  co_return GS::Empty{};
}

Engine::Task<GS::Result<GS::LeaderboardRecord>> FakeGameServerClient::WriteLeaderboardRecord(
    Session session, std::string leaderboardId, std::int64_t score, std::int64_t subscore, std::string metadata,
    int operatorOverride) {
  Record("WriteLeaderboardRecord", &session,
         Json{{"leaderboardId", leaderboardId},
              {"score", score},
              {"subscore", subscore},
              {"metadata", metadata},
              {"operator", operatorOverride}});
  Engine::Task<void> gate = Gate();
  co_await gate;
  if (auto failure = TakeFailure("WriteLeaderboardRecord")) co_return *failure;
  if (auto denied = CheckToken(session)) co_return *denied;
  // Looks with find because operator[] would create the missing board and hide the 404 case.
  if (boards_.find(leaderboardId) == boards_.end()) {
    if (!createBoardsOnWrite_) co_return ServerError(404, 5, "Leaderboard not found");
    AddLeaderboard(leaderboardId);
  }
  Board& board = boards_[leaderboardId];
  const Operator boardRule = board.rule;
  // PutLeaderboardRecord reads the rule from the board, so an override is lent to the board for
  // this one write. On a Best board holding 100, a score of 30 with override 3 gives 130, and the
  // rule is Best again afterwards. Nothing is awaited between the change and the restoring, so no
  // other call sees the borrowed rule. Values outside 1 to 4 leave the board's own rule in force.
  if (operatorOverride >= 1 && operatorOverride <= 4) board.rule = static_cast<Operator>(operatorOverride);
  PutLeaderboardRecord(leaderboardId, session.userId, score, std::move(metadata), subscore);
  board.rule = boardRule;
  auto record = FindRecord(leaderboardId, session.userId);
  // The record exists because it was just written, so it can be dereferenced. It shows the stored
  // result with its rank, which under Best may be an older, higher score than the one sent.
  co_return *record;
}

Engine::Task<GS::Result<GS::Empty>> FakeGameServerClient::DeleteLeaderboardRecord(Session session,
                                                                                   std::string leaderboardId) {
  Record("DeleteLeaderboardRecord", &session, Json{{"leaderboardId", leaderboardId}});
  Engine::Task<void> gate = Gate();
  co_await gate;
  if (auto failure = TakeFailure("DeleteLeaderboardRecord")) co_return *failure;
  if (auto denied = CheckToken(session)) co_return *denied;
  const auto board = boards_.find(leaderboardId);
  if (board == boards_.end()) co_return ServerError(404, 5, "Leaderboard not found");
  // Deleting a record that does not exist also succeeds. A later write by this owner counts as a
  // first write: it ignores the rule and goes behind existing rows in a tie.
  std::erase_if(board->second.records, [&session](const GS::LeaderboardRecord& r) { return r.ownerId == session.userId; });
  co_return GS::Empty{};
}

Engine::Task<GS::Result<GS::LeaderboardRecordList>> FakeGameServerClient::ListLeaderboardRecords(
    Session session, std::string leaderboardId, std::vector<std::string> ownerIds, int limit, std::string cursor) {
  Record("ListLeaderboardRecords", &session,
         Json{{"leaderboardId", leaderboardId}, {"ownerIds", ownerIds}, {"limit", limit}, {"cursor", cursor}});
  Engine::Task<void> gate = Gate();
  co_await gate;
  if (auto failure = TakeFailure("ListLeaderboardRecords")) co_return *failure;
  if (auto denied = CheckToken(session)) co_return *denied;
  if (limit < 1 || limit > 1000) co_return ServerError(400, 3, "Invalid limit");
  std::size_t offset = 0;
  if (!cursor.empty()) {
    // Checked before std::stoul, which would throw on letters and accept a minus sign by wrapping
    // it to a huge offset.
    if (cursor.find_first_not_of("0123456789") != std::string::npos) co_return ServerError(400, 3, "Invalid cursor");
    offset = std::stoul(cursor);
  }
  GS::LeaderboardRecordList list;
  const auto board = boards_.find(leaderboardId);
  // An unknown board lists as empty here, while writing to or deleting from one can give 404.
  if (board == boards_.end()) co_return list;
  const auto ranked = Ranked(board->second);
  for (std::size_t i = offset; i < ranked.size() && i < offset + static_cast<std::size_t>(limit); ++i) {
    list.records.push_back(ranked[i]);
  }
  // A cursor is given only if rows remain. With 20 records and limit 10, the first page returns
  // "10" and the second none, as 10 + 10 is not below 20. An offset past the end gives an empty
  // page without a cursor.
  if (offset + static_cast<std::size_t>(limit) < ranked.size()) {
    list.nextCursor = std::to_string(offset + static_cast<std::size_t>(limit));
  }
  // Goes through the whole ranking, so requested owners are found with their true rank even when
  // they are not on this page. The rows come in rank order, owners without a record are left out,
  // and an id given twice yields one row.
  for (const GS::LeaderboardRecord& record : ranked) {
    if (std::find(ownerIds.begin(), ownerIds.end(), record.ownerId) != ownerIds.end()) list.ownerRecords.push_back(record);
  }
  co_return list;
}

Engine::Task<GS::Result<GS::LeaderboardRecordList>> FakeGameServerClient::ListLeaderboardRecordsAroundOwner(
    Session session, std::string leaderboardId, std::string ownerId, int limit) {
  Record("ListLeaderboardRecordsAroundOwner", &session,
         Json{{"leaderboardId", leaderboardId}, {"ownerId", ownerId}, {"limit", limit}});
  Engine::Task<void> gate = Gate();
  co_await gate;
  if (auto failure = TakeFailure("ListLeaderboardRecordsAroundOwner")) co_return *failure;
  if (auto denied = CheckToken(session)) co_return *denied;
  if (limit < 1 || limit > 100) co_return ServerError(400, 3, "Invalid limit");
  GS::LeaderboardRecordList list;
  const auto board = boards_.find(leaderboardId);
  if (board == boards_.end()) co_return list;
  const auto ranked = Ranked(board->second);
  // Signed values, because the window arithmetic below can drop under zero.
  const auto count = static_cast<std::ptrdiff_t>(ranked.size());
  const auto window = static_cast<std::ptrdiff_t>(limit);
  std::ptrdiff_t start = 0;
  const auto own = std::find_if(ranked.begin(), ranked.end(),
                                [&ownerId](const GS::LeaderboardRecord& r) { return r.ownerId == ownerId; });
  if (own != ranked.end()) {
    // Puts the owner in the middle; with an even limit the extra row goes below, so limit 4 shows
    // one row above and two below.
    start = std::max<std::ptrdiff_t>(0, (own - ranked.begin()) - (window - 1) / 2);
    // Moves the window up when it would run past the end, to keep the page full: with 10 records,
    // limit 5 and the owner at index 9, start goes from 7 to 5. If the board is smaller than the
    // window, count - window is negative and the outer max restores 0.
    start = std::max<std::ptrdiff_t>(0, std::min(start, count - window));
  }
  for (std::ptrdiff_t i = start; i < count && i < start + window; ++i) list.records.push_back(ranked[static_cast<std::size_t>(i)]);
  co_return list;
}

Engine::Task<GS::Result<std::vector<GS::StorageObjectAck>>> FakeGameServerClient::WriteStorageObjects(
    Session session, std::vector<GS::StorageObject> objects) {
  Json recorded = Json::array();
  // Recorded before the server's fields are filled in, so the log shows the objects' contents as
  // the caller sent them.
  for (const GS::StorageObject& object : objects) {
    recorded.push_back(Json{{"collection", object.collection},
                            {"key", object.key},
                            {"value", object.value},
                            {"permissionRead", object.permissionRead},
                            {"permissionWrite", object.permissionWrite}});
  }
  Record("WriteStorageObjects", &session, Json{{"objects", recorded}});
  Engine::Task<void> gate = Gate();
  co_await gate;
  if (auto failure = TakeFailure("WriteStorageObjects")) co_return *failure;
  if (auto denied = CheckToken(session)) co_return *denied;
  std::vector<GS::StorageObjectAck> acks;
  for (GS::StorageObject& object : objects) {
    const auto id = std::make_tuple(object.collection, object.key, session.userId);
    const auto existing = storage_.find(id);
    // Versions are decimal strings counting from "1". Objects are stored one by one, so the same
    // key twice in one request gets versions 1 and 2, and the later value stays.
    const int version = existing == storage_.end() ? 1 : std::stoi(existing->second.version) + 1;
    // Owner and version are overwritten whatever the caller put there; the creation time survives
    // from the first write.
    object.userId = session.userId;
    object.version = std::to_string(version);
    object.createTime = existing == storage_.end() ? Timestamp() : existing->second.createTime;
    object.updateTime = Timestamp();
    // The acknowledgement has to be built before the object is moved into storage, which may leave
    // its strings empty.
    acks.push_back(GS::StorageObjectAck{object.collection, object.key, object.userId, object.version});
    storage_[id] = std::move(object);
  }
  co_return acks;
}

Engine::Task<GS::Result<std::vector<GS::StorageObject>>> FakeGameServerClient::ReadStorageObjects(
    Session session, std::vector<GS::StorageObjectId> ids) {
  Json recorded = Json::array();
  for (const GS::StorageObjectId& id : ids) {
    recorded.push_back(Json{{"collection", id.collection}, {"key", id.key}, {"userId", id.userId}});
  }
  Record("ReadStorageObjects", &session, Json{{"ids", recorded}});
  Engine::Task<void> gate = Gate();
  co_await gate;
  if (auto failure = TakeFailure("ReadStorageObjects")) co_return *failure;
  if (auto denied = CheckToken(session)) co_return *denied;
  std::vector<GS::StorageObject> found;
  for (const GS::StorageObjectId& id : ids) {
    const auto object = storage_.find(std::make_tuple(id.collection, id.key, id.userId.empty() ? session.userId : id.userId));
    // Objects not found are skipped without an error, so the result can be shorter than `ids` and
    // has to be matched by key, not by position.
    if (object != storage_.end()) found.push_back(object->second);
  }
  co_return found;
}

Engine::Task<GS::Result<std::string>> FakeGameServerClient::Rpc(Session session, std::string id,
                                                                std::optional<std::string> payload) {
  Record("Rpc", &session, Json{{"id", id}, {"payload", OptionalText(payload)}});
  Engine::Task<void> gate = Gate();
  co_await gate;
  if (auto failure = TakeFailure("Rpc")) co_return *failure;
  if (auto denied = CheckToken(session)) co_return *denied;
  // Uses the same lower-casing as SetRpcHandler, while the log keeps the id as the caller spelled
  // it.
  const auto handler = rpcs_.find(Lower(id));
  if (handler == rpcs_.end()) co_return ServerError(404, 5, "RPC function not found");
  // Runs the test's handler directly and passes on its result, error or value. A handler must not
  // replace or remove itself through SetRpcHandler, as that would destroy the function while it is
  // running.
  Result<std::string> reply = handler->second(session, payload);
  co_return reply;
}

// Has no gate and looks at no scripted failure, so it completes at once even in deferred mode and
// FailNext has no effect on it.
void FakeGameServerClient::CloseSocket() { Record("CloseSocket", nullptr, Json::object()); }

}  // namespace TestSupport
