/*
 * Logs the device in to the game server and runs the account, leaderboard, feedback and race-room
 * calls on that login. Initialize logs in, fetches the account and then marks the client active.
 * The leaderboard, name and room calls first pass OpenCall, which checks that state through
 * CheckSession and logs in again when the session has expired. Callers that arrive during a
 * running login or initialization wait in a list and share its result. A coroutine that needs the
 * manager after a wait holds a weak reference and tests it first.
 */
#include "game/data/game_server_manager.h"

#include "engine/date_time.h"
#include "engine/log.h"
#include "engine/object.h"
#include "engine/prefs_store.h"
#include "engine/random.h"
#include "game/core/constants.h"
#include "game/core/level_resource_group.h"
#include "game/core/pref_keys.h"
#include "game/core/prefs_helper.h"
#include "game/core/remote_config_manager.h"
#include "game/data/enums.h"
#include "game/data/race/score_data.h"
#include "game/util/guard.h"
#include "game/util/json_reader.h"
#include "platform/device.h"
#include "platform/game_server/credential_store.h"

#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <limits>
#include <utility>

namespace Fenra::Database {
namespace {

namespace GS = Platform::GameServer;
using Json = nlohmann::ordered_json;
using Engine::LogLevel;
using UI::Modules::Player;
using UI::Modules::RoomData;
using UI::Modules::RoomValue;
using Self = Engine::WeakRef<GameServerManager>;

// The avatar range of the placeholder profile of a race player without metadata: 1 to 14.
constexpr int kPlaceholderAvatarMin = 1;
// The end is exclusive, so the highest avatar drawn is 14.
constexpr int kPlaceholderAvatarEnd = 15;
// The avatar range a leaderboard row without one gets (as LeaderboardRecord::ConvertMetaData draws).
constexpr int kRowAvatarEnd = 10;

// These three errors are made on the client side, without an answer from the server, so their
// numbers are 0.
GS::ApiError NoClientError() { return GS::ApiError{0, 0, "no game-server client is installed"}; }
GS::ApiError NoSessionError() { return GS::ApiError{0, 0, "there is no login session"}; }
GS::ApiError DestroyedError() { return GS::ApiError{0, 0, "the game-server manager was destroyed"}; }

// How an error is logged: its kind, status, code and the server's message; never a token.
std::string Describe(const GS::ApiError& error) {
  if (error.IsTransport()) return fmt::format("network failure: {}", error.message);
  return fmt::format("server answered {} (code {}): {}", error.httpStatus, error.code, error.message);
}

// Narrows the server's 64-bit numbers by limiting instead of wrapping: 3000000000 becomes
// 2147483647, not a negative score.
std::int32_t Clamp32(std::int64_t value) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                            std::numeric_limits<std::int32_t>::max()));
}

// A random integer in [minInclusive, endExclusive) narrowed to the avatars that exist.
std::string RandomAvatar(int minInclusive, int endExclusive, int avatarCount) {
  // Keeps the range from being empty. For 1 to 15 with 8 avatars the draw is from 1 to 7; with no
  // avatars at all end is 1 and min is 0, so the result is 0.
  const int end = std::max(1, std::min(endExclusive, avatarCount));
  const int min = std::min(minInclusive, end - 1);
  return std::to_string(Engine::RandomSource::Current().Range(min, end));
}

// Replaces an avatar index that is not an existing avatar by a drawn one; writes a valid one in
// plain decimal form.
void SanitizeAvatar(Classes::Metadata& meta, int avatarCount, int fallbackMin, int fallbackEnd) {
  // A text such as "007" passes as 7 and is written back as "7".
  if (const auto index = GameServerManager::ParseAvatarIndex(meta.avatarIndex, avatarCount)) {
    meta.avatarIndex = std::to_string(*index);
  } else {
    meta.avatarIndex = RandomAvatar(fallbackMin, fallbackEnd, avatarCount);
  }
}

// The name of the device's system language ("English", "Turkish", ...); "Unknown" for a language
// the game does not name, or without a device.
std::string DeviceLanguageName() {
  const Platform::Device* device = Platform::Device::Current();
  if (device == nullptr) {
    Engine::Log::Operation(LogLevel::Warning, "BuildJoinMetadata", "no device is installed; the country is \"Unknown\"");
    return "Unknown";
  }
  const int language = device->SystemLanguage();
  std::string name = Editor::LanguageName(language);
  // A language without a name is recognised by its name being just the number as text.
  if (name == std::to_string(language)) return "Unknown";
  return name;
}

// The default covers only a missing configuration manager; a value the manager holds is used as it
// is, whatever it is.
int RemoteRfpDuration() {
  if (const auto* remote = RemoteConfigManager::Instance()) return remote->rfpDuration;
  return GameServerManager::DefaultRfpDuration;
}

// Falls back in the same way as RemoteRfpDuration.
int RemoteRfpMaxScore() {
  if (const auto* remote = RemoteConfigManager::Instance()) return remote->rfpMaxScore;
  return GameServerManager::DefaultRfpMaxScore;
}

// A participant's metadata text read as Metadata; none when it is empty, JSON null or not a
// Metadata object (the last logged).
std::optional<Classes::Metadata> ReadPlayerMetadata(const std::string& text) {
  // Blank text is an ordinary way of having no metadata, so it gives none without a warning.
  if (text.find_first_not_of(" \t\r\n") == std::string::npos) return std::nullopt;
  try {
    JsonReader in(text);
    // JSON null is treated like blank text and also leaves without the warning.
    if (in.Peek() == JsonReader::Kind::Null) {
      in.Skip();
      in.End();
      return std::nullopt;
    }
    Classes::Metadata meta;
    Classes::ReadJson(in, meta);
    in.End();
    return meta;
  } catch (const nlohmann::json::exception&) {
    // Falls through to the log below.
  }
  Engine::Log::Operation(LogLevel::Warning, "ConvertToRoomData",
                         "a player's metadata could not be read; a placeholder profile is shown");
  return std::nullopt;
}

// The profile shown for a participant without readable metadata; made anew at every conversion.
Classes::Metadata PlaceholderProfile(int avatarCount) {
  // Name and avatar are drawn at random, while the country comes from the language selected on
  // this device and says nothing about the participant.
  Classes::Metadata meta;
  meta.username = Constants::RandomString(5, 10);
  meta.avatarIndex = RandomAvatar(kPlaceholderAvatarMin, kPlaceholderAvatarEnd, avatarCount);
  meta.vip = "0";
  meta.country = Editor::LanguageName(PrefsHelper::SelectedLanguage());
  meta.rankID = 0;
  meta.perfectCount = 0;
  return meta;
}

}  // namespace

// ---- State ----

GameServerManager::~GameServerManager() {
  // Their coroutines go on without touching this component (each checks it is alive).
  for (const auto& waiter : std::exchange(loginWaiters_, {})) waiter.SetResult(DestroyedError());
  // Both lists must be answered, or the coroutines waiting for a shared login or initialization
  // would never go on.
  for (const auto& waiter : std::exchange(initializeWaiters_, {})) waiter.SetResult(DestroyedError());
}

// The client is looked up anew at each use and not kept, so callers must test for null again after
// a wait.
Platform::GameServer::Client* GameServerManager::Client() const { return GS::Client::Current(); }

// Raises the event only on a real change, and after the flag is set, so a handler that reads
// clientActive sees the new value.
void GameServerManager::SetClientActive(bool active) {
  if (clientActive == active) return;
  clientActive = active;
  onClientStatusChanged.Raise();
}

// Seconds since the Unix epoch, the unit that session expiry is compared in. An installed
// unixTimeSource takes the place of the system clock.
std::int64_t GameServerManager::UnixNow() const {
  if (unixTimeSource) return unixTimeSource();
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

// Judges by the local copy of the session and the local clock only; the server is not asked.
bool GameServerManager::SessionActive() const { return session_.has_value() && !session_->HasExpired(UnixNow()); }

void GameServerManager::OnApplicationQuit() {
  if (GS::Client* client = Client()) client->CloseSocket();
}

// ---- Connection and login ----

Engine::Task<GameServerManager::Result<bool>> GameServerManager::Initialize() {
  // An active client is left alone, so repeated calls cost no second login.
  if (clientActive) co_return true;
  Engine::CompletionSource<Result<bool>> done;
  // The caller joins the list before the run starts; a run that finished at once would otherwise
  // answer the list without it.
  initializeWaiters_.push_back(done);
  if (!initializeRunning_) {
    initializeRunning_ = true;
    StartTask(RunInitialize());
  }
  // Nothing of the manager is touched after this wait, so this coroutine needs no weak reference.
  Result<bool> result = co_await done;
  co_return result;
}

// Owned by the component, so it never resumes into a destroyed one.
Engine::Task<void> GameServerManager::RunInitialize() {
  // Starts from nothing, so a failed run cannot leave the session or account of an earlier login
  // behind.
  SetClientActive(false);
  session_.reset();
  account_.reset();

  Result<bool> outcome = true;
  Engine::Task<Result<GS::Session>> login = Login();
  const Result<GS::Session> session = co_await login;
  // An unreachable server is the normal offline case and gets one warning; any other login failure
  // is logged as an error.
  if (!session && session.Error().unreachable) {
    // The one line an offline start logs; the message names the server's address.
    Engine::Log::Operation(LogLevel::Warning, "Initialize", session.Error().message + "; the game plays offline");
    outcome = session.Error();
  } else if (!session) {
    Engine::Log::Operation(LogLevel::Error, "Initialize", "the device login failed: " + Describe(session.Error()));
    outcome = session.Error();
  } else {
    // The login alone is not enough: CheckSession also demands an account before it lets a call
    // through.
    Engine::Task<Result<GS::Account>> fetch = GetAccount();
    const Result<GS::Account> account = co_await fetch;
    if (!account) {
      Engine::Log::Operation(LogLevel::Error, "Initialize", "the account fetch failed: " + Describe(account.Error()));
      outcome = account.Error();
    } else {
      // The account is stored before the client becomes active, so handlers of the status event
      // already find it.
      account_ = account.Value();
      SetClientActive(true);
    }
  }

  // The flag is cleared and the list emptied before anyone is answered. A resumed caller that
  // calls Initialize again then starts a new run and does not join a finished one, and the list
  // being walked cannot change.
  initializeRunning_ = false;
  const auto waiters = std::exchange(initializeWaiters_, {});
  for (const auto& waiter : waiters) waiter.SetResult(outcome);
}

// Shares one running login among its callers, in the same way as Initialize. CheckSession can thus
// be called by several operations at once and still cause a single request.
Engine::Task<GameServerManager::Result<GS::Session>> GameServerManager::Login() {
  Engine::CompletionSource<Result<GS::Session>> done;
  loginWaiters_.push_back(done);
  if (!loginRunning_) {
    loginRunning_ = true;
    StartTask(RunLogin());
  }
  Result<GS::Session> result = co_await done;
  co_return result;
}

// Owned by the component, so it never resumes into a destroyed one.
Engine::Task<void> GameServerManager::RunLogin() {
  Engine::Task<Result<GS::Session>> login = AuthenticateAsync();
  const Result<GS::Session> result = co_await login;
  // The new session is stored before the waiters are answered, so they can use session_ as soon as
  // they go on.
  if (result) OnAuth(result.Value());
  loginRunning_ = false;
  const auto waiters = std::exchange(loginWaiters_, {});
  for (const auto& waiter : waiters) waiter.SetResult(result);
}

// Tells whether a call may go out. True means there is an unexpired session and an account; false
// means the game is offline, which is no error; an error means that the login failed or the
// manager was destroyed.
Engine::Task<GameServerManager::Result<bool>> GameServerManager::CheckSession() {
  const Self self(this);
  // A call made during start-up waits for the running initialization and is not turned away as
  // offline. Initialize only joins that run here.
  if (!clientActive && initializeRunning_) {
    // Its outcome shows in clientActive below.
    Engine::Task<Result<bool>> initializing = Initialize();
    co_await initializing;
    if (!self) co_return DestroyedError();
  }
  if (!clientActive) co_return false;
  if (!session_.has_value()) {
    SetClientActive(false);
    co_return false;
  }
  // An expired session is renewed by a full device login, not with its refresh token.
  if (session_->HasExpired(UnixNow())) {
    Engine::Task<Result<GS::Session>> login = Login();
    const Result<GS::Session> session = co_await login;
    if (!self) co_return DestroyedError();
    if (!session) {
      Engine::Log::Operation(LogLevel::Error, "CheckSession", "the device login failed: " + Describe(session.Error()));
      // The client stays active after a failed login, so the next call gets here again and makes
      // another attempt.
      co_return session.Error();
    }
    // The server can hand out a session that this device's clock already regards as expired, for
    // instance when the clock runs ahead. Going inactive avoids a fresh login at every call.
    if (session.Value().HasExpired(UnixNow())) {
      Engine::Log::Operation(LogLevel::Error, "CheckSession", "the new session has already expired");
      SetClientActive(false);
      co_return false;
    }
  }
  // GetPlayerRecord and UpdateUsername read account_ without testing it, so they depend on this
  // check.
  if (account_.has_value()) co_return true;
  SetClientActive(false);
  co_return false;
}

// Logs in with the device identifier and returns the session without storing it; RunLogin passes
// it to OnAuth. Without a client or an identifier it fails before any request is made.
Engine::Task<GameServerManager::Result<GS::Session>> GameServerManager::AuthenticateAsync() {
  const Self self(this);
  GS::Client* client = Client();
  if (client == nullptr) {
    Fenra::Guard::Fail("AuthenticateAsync", Describe(NoClientError()));
    co_return NoClientError();
  }

  Engine::PrefsStore* prefs = Engine::PrefsStore::Current();
  std::string deviceId;
  // The saved identifier goes before the one the platform reports, so the player keeps the same
  // account even if the platform later reports another.
  if (prefs != nullptr) deviceId = prefs->GetString(PrefKeys::DeviceId);
  if (deviceId.empty()) {
    if (Platform::Device* device = Platform::Device::Current()) deviceId = device->DeviceIdentifier();
  }
  if (deviceId.empty()) {
    const GS::ApiError error{0, 0, "there is no device identifier to log in with"};
    Fenra::Guard::Fail("AuthenticateAsync", Describe(error));
    co_return error;
  }
  if (prefs != nullptr) {
    prefs->SetString(PrefKeys::DeviceId, deviceId);
    // The identifier is the account: keep it on disk before the server learns it.
    prefs->Flush();
  } else {
    Engine::Log::Operation(LogLevel::Error, "AuthenticateAsync", "no preferences store is installed; the device id is not kept");
  }

  Engine::Task<Result<GS::Session>> call = client->AuthenticateDevice(deviceId, true, std::nullopt, {});
  Result<GS::Session> session = co_await call;
  // The session is handed back only while the manager lives; the waiters have been answered by the
  // destructor otherwise.
  if (!self) co_return DestroyedError();
  co_return session;
}

void GameServerManager::OnAuth(Platform::GameServer::Session session) {
  // The session is taken over first and kept whatever happens to the tokens below: a failed store
  // is logged, and the login still works for this run.
  session_ = std::move(session);
  Platform::CredentialStore* store = Platform::CredentialStore::Current();
  if (store == nullptr) {
    Engine::Log::Operation(LogLevel::Warning, "OnAuth", "no credential store is installed; the session's tokens are not kept");
    return;
  }
  // The second token is not tried when the first cannot be set, and then nothing is committed.
  const bool written = store->Set(std::string(AuthTokenCredential), session_->authToken) &&
                       store->Set(std::string(RefreshTokenCredential), session_->refreshToken);
  if (!written || !store->Commit()) {
    Engine::Log::Operation(LogLevel::Error, "OnAuth", "the session's tokens could not be stored");
  }
}

// A refreshed session replaces the old one, stored tokens included, exactly as after a login.
void GameServerManager::OnSessionRefresh(Platform::GameServer::Session session) { OnAuth(std::move(session)); }

// Only fetches: the caller decides whether to put the result in account_, as RunInitialize and
// UpdateUsername do.
Engine::Task<GameServerManager::Result<GS::Account>> GameServerManager::GetAccount() {
  const Self self(this);
  GS::Client* client = Client();
  if (client == nullptr) co_return NoClientError();
  if (!session_.has_value()) co_return NoSessionError();
  Engine::Task<Result<GS::Account>> call = client->GetAccount(*session_);
  Result<GS::Account> account = co_await call;
  if (!self) co_return DestroyedError();
  // Network failures are left to the callers to log, since both of them report the error with its
  // details.
  if (!account && !account.Error().IsTransport()) Engine::Log::Error("Get Account Error");
  co_return account;
}

// Returns the new session and leaves session_ as it was; OnSessionRefresh is the method that
// stores one. The old session is passed by value, so the coroutine owns it while it waits.
Engine::Task<GameServerManager::Result<GS::Session>> GameServerManager::RefreshSessionAsync(
    Platform::GameServer::Session session) {
  const Self self(this);
  GS::Client* client = Client();
  if (client == nullptr) co_return NoClientError();
  Engine::Task<Result<GS::Session>> call = client->RefreshSession(session.refreshToken);
  Result<GS::Session> refreshed = co_await call;
  if (!self) co_return DestroyedError();
  if (!refreshed) Fenra::Guard::Fail("RefreshSessionAsync", Describe(refreshed.Error()));
  co_return refreshed;
}

// When the network comes back, Initialize logs in again, or returns at once if the client is still
// active. When it goes, the socket is closed and the session dropped, while account_ stays until
// the next initialization clears it.
void GameServerManager::OnNetworkReachChanged(bool reachable) {
  if (reachable) {
    StartTask(Initialize());
    return;
  }
  if (GS::Client* client = Client()) client->CloseSocket();
  SetClientActive(false);
  session_.reset();
}

// Leaves the same state as a lost network, but has no socket to close.
void GameServerManager::OnDisconnect() {
  SetClientActive(false);
  session_.reset();
}

// ---- Leaderboards, display name and feedback ----

Classes::LeaderboardRecord GameServerManager::ToRecord(const GS::LeaderboardRecord& row, bool withOwner) const {
  Classes::LeaderboardRecord record;
  record.username = row.username;
  // The server's score and rank are 64-bit and the record's are smaller, so out-of-range values
  // stop at the limit.
  record.score = Clamp32(row.score);
  record.rank = Clamp32(row.rank);
  if (withOwner) record.ownerID = row.ownerId;
  record.metadata.assign(row.metadata.begin(), row.metadata.end());
  // Without a session no row is marked as the player's own.
  record.isPlayer = session_.has_value() && row.ownerId == session_->userId;
  if (!record.ConvertMetaData()) {
    Engine::Log::Operation(LogLevel::Warning, "GetLeaderboardRecords",
                           "a row's metadata could not be read; a placeholder profile is shown");
    // A second record holding only the username is converted, and just its profile is taken over,
    // so the row keeps its score, rank and owner.
    Classes::LeaderboardRecord placeholder;
    placeholder.username = record.username;
    placeholder.ConvertMetaData();
    record.meta = std::move(placeholder.meta);
  }
  // Runs for read and placeholder profiles alike, so the avatar index of a returned record has
  // been checked against avatarCount.
  SanitizeAvatar(record.meta, avatarCount, 0, kRowAvatarEnd);
  return record;
}

// The common entry of the server calls. It gives a client when the call may go out, null when the
// game is offline, and an error when the check failed. The operation name serves only for the log.
Engine::Task<GameServerManager::Result<Platform::GameServer::Client*>> GameServerManager::OpenCall(
    std::string operation) {
  const Self self(this);
  Engine::Task<Result<bool>> check = CheckSession();
  const Result<bool> checked = co_await check;
  if (!self) co_return DestroyedError();
  if (!checked) co_return checked.Error();
  // Null is a result here and not an error, so callers give their own "offline" answer without
  // logging a failure.
  if (!checked.Value()) co_return static_cast<GS::Client*>(nullptr);
  // Looked up after the wait, because the installed client may have changed while CheckSession was
  // running.
  GS::Client* client = Client();
  if (client == nullptr) {
    Fenra::Guard::Fail(operation, Describe(NoClientError()));
    co_return NoClientError();
  }
  co_return client;
}

// True means the score was written, false that the game is offline and nothing was sent; a failed
// request comes back as an error.
Engine::Task<GameServerManager::Result<bool>> GameServerManager::AddScore(std::string leaderboardId, int score,
                                                                          Classes::Metadata metadata) {
  const Self self(this);
  Engine::Task<Result<GS::Client*>> gate = OpenCall("AddScore");
  const Result<GS::Client*> gated = co_await gate;
  // A manager destroyed during the check arrives here as an error, which is why self is not tested
  // before this point.
  if (!gated) co_return gated.Error();
  if (gated.Value() == nullptr) co_return false;
  GS::Client* client = gated.Value();
  // Reading session_ directly relies on OpenCall, which gives a client only after CheckSession
  // found a session.
  Engine::Task<Result<GS::LeaderboardRecord>> call =
      client->WriteLeaderboardRecord(*session_, leaderboardId, score, 1, Classes::ToJsonText(metadata), 0);
  const Result<GS::LeaderboardRecord> written = co_await call;
  if (!self) co_return DestroyedError();
  if (!written) {
    Fenra::Guard::Fail("AddScore", Describe(written.Error()));
    co_return written.Error();
  }
  co_return true;
}

// Follows the same steps and gives the same three kinds of result as AddScore.
Engine::Task<GameServerManager::Result<bool>> GameServerManager::DeleteScore(std::string leaderboardId) {
  const Self self(this);
  Engine::Task<Result<GS::Client*>> gate = OpenCall("DeleteScore");
  const Result<GS::Client*> gated = co_await gate;
  if (!gated) co_return gated.Error();
  if (gated.Value() == nullptr) co_return false;
  GS::Client* client = gated.Value();
  Engine::Task<Result<GS::Empty>> call = client->DeleteLeaderboardRecord(*session_, leaderboardId);
  const Result<GS::Empty> deleted = co_await call;
  if (!self) co_return DestroyedError();
  if (!deleted) {
    Fenra::Guard::Fail("DeleteScore", Describe(deleted.Error()));
    co_return deleted.Error();
  }
  co_return true;
}

Engine::Task<GameServerManager::Result<std::optional<GameServerManager::LeaderboardRecords>>>
GameServerManager::GetLeaderboardRecords(std::string leaderboardId) {
  using Out = Result<std::optional<LeaderboardRecords>>;
  const Self self(this);
  Engine::Task<Result<GS::Client*>> gate = OpenCall("GetLeaderboardRecords");
  const Result<GS::Client*> gated = co_await gate;
  if (!gated) co_return Out(gated.Error());
  // An empty optional means offline, while a list without rows means that the board itself has
  // none.
  if (gated.Value() == nullptr) co_return Out(std::optional<LeaderboardRecords>());
  GS::Client* client = gated.Value();
  // Asks for a single page and does not follow up with another, so a longer board is cut at
  // LeaderboardPageSize rows.
  Engine::Task<Result<GS::LeaderboardRecordList>> call =
      client->ListLeaderboardRecords(*session_, leaderboardId, {}, LeaderboardPageSize, "");
  const Result<GS::LeaderboardRecordList> listed = co_await call;
  if (!self) co_return Out(DestroyedError());
  if (!listed) {
    Fenra::Guard::Fail("GetLeaderboardRecords", Describe(listed.Error()));
    co_return Out(listed.Error());
  }
  LeaderboardRecords records;
  records.reserve(listed.Value().records.size());
  for (const GS::LeaderboardRecord& row : listed.Value().records) records.push_back(ToRecord(row, true));
  co_return Out(std::optional<LeaderboardRecords>(std::move(records)));
}

Engine::Task<GameServerManager::Result<std::optional<Classes::LeaderboardRecord>>> GameServerManager::GetPlayerRecord(
    std::string leaderboardId) {
  using Out = Result<std::optional<Classes::LeaderboardRecord>>;
  const Self self(this);
  Engine::Task<Result<GS::Client*>> gate = OpenCall("GetPlayerRecord");
  const Result<GS::Client*> gated = co_await gate;
  if (!gated) co_return Out(gated.Error());
  if (gated.Value() == nullptr) co_return Out(std::optional<Classes::LeaderboardRecord>());
  GS::Client* client = gated.Value();
  // Copied before the request, because account_ can be replaced or cleared during the wait and the
  // search below still needs the ID.
  const std::string ownerId = account_->userId;
  Engine::Task<Result<GS::LeaderboardRecordList>> call =
      client->ListLeaderboardRecordsAroundOwner(*session_, leaderboardId, ownerId, PlayerRecordWindow);
  const Result<GS::LeaderboardRecordList> listed = co_await call;
  if (!self) co_return Out(DestroyedError());
  if (!listed) {
    Fenra::Guard::Fail("GetPlayerRecord", Describe(listed.Error()));
    co_return Out(listed.Error());
  }
  const auto& list = listed.Value();
  const auto isOwner = [&ownerId](const GS::LeaderboardRecord& row) { return row.ownerId == ownerId; };
  std::optional<Classes::LeaderboardRecord> record;
  // The rows around the owner are searched first and the separate owner rows second. A player
  // found in neither gives an empty optional, which the caller cannot tell from being offline.
  if (const auto found = std::find_if(list.records.begin(), list.records.end(), isOwner); found != list.records.end()) {
    record = ToRecord(*found, false);
  } else if (const auto owner = std::find_if(list.ownerRecords.begin(), list.ownerRecords.end(), isOwner);
             owner != list.ownerRecords.end()) {
    record = ToRecord(*owner, false);
  }
  co_return Out(std::move(record));
}

// Changes the display name and then reads the account back. Network failures are returned as
// errors, while a refusal by the server gives false.
Engine::Task<GameServerManager::Result<bool>> GameServerManager::UpdateUsername(std::string username) {
  const Self self(this);
  Engine::Task<Result<GS::Client*>> gate = OpenCall("UpdateUsername");
  const Result<GS::Client*> gated = co_await gate;
  if (!gated) co_return gated.Error();
  if (gated.Value() == nullptr) co_return false;
  GS::Client* client = gated.Value();
  const std::string displayName = FilterDisplayName(username);
  // The account's username is sent unchanged; only the display name takes the filtered text.
  Engine::Task<Result<GS::Empty>> update = client->UpdateAccount(*session_, account_->username, displayName);
  const Result<GS::Empty> updated = co_await update;
  if (!self) co_return DestroyedError();
  if (!updated) {
    Fenra::Guard::Fail("UpdateUsername", Describe(updated.Error()));
    if (updated.Error().IsTransport()) co_return updated.Error();
    co_return false;
  }
  // The account is fetched again so that account_ holds what the server stored. If this step
  // fails, the name may already be changed on the server although the result is not true.
  Engine::Task<Result<GS::Account>> fetch = GetAccount();
  const Result<GS::Account> account = co_await fetch;
  if (!self) co_return DestroyedError();
  if (!account) {
    Fenra::Guard::Fail("UpdateUsername", Describe(account.Error()));
    if (account.Error().IsTransport()) co_return account.Error();
    co_return false;
  }
  account_ = account.Value();
  co_return true;
}

// Returns a sample of the rows near the player: the own row first, when there is one, then up to
// AroundUsersOthers others in random order. The result is therefore not sorted by rank.
Engine::Task<GameServerManager::Result<std::optional<GameServerManager::LeaderboardRecords>>>
GameServerManager::GetAroundUsers(std::string leaderboardId) {
  using Out = Result<std::optional<LeaderboardRecords>>;
  const Self self(this);
  Engine::Task<Result<GS::Client*>> gate = OpenCall("GetAroundUsers");
  const Result<GS::Client*> gated = co_await gate;
  if (!gated) co_return Out(gated.Error());
  if (gated.Value() == nullptr) co_return Out(std::optional<LeaderboardRecords>());
  GS::Client* client = gated.Value();
  Engine::Task<Result<GS::LeaderboardRecordList>> call =
      client->ListLeaderboardRecordsAroundOwner(*session_, leaderboardId, session_->userId, AroundUsersWindow);
  const Result<GS::LeaderboardRecordList> listed = co_await call;
  if (!self) co_return Out(DestroyedError());
  if (!listed) {
    Fenra::Guard::Fail("GetAroundUsers", Describe(listed.Error()));
    co_return Out(listed.Error());
  }
  std::optional<Classes::LeaderboardRecord> own;
  LeaderboardRecords others;
  for (const GS::LeaderboardRecord& row : listed.Value().records) {
    Classes::LeaderboardRecord record = ToRecord(row, false);
    // Only the first own row gets the front place; a further one would be handled like the others.
    if (record.isPlayer && !own.has_value()) {
      own = std::move(record);
    } else {
      others.push_back(std::move(record));
    }
  }
  LeaderboardRecords sample;
  if (own.has_value()) sample.push_back(std::move(*own));
  // Draws without repeats by erasing each picked row. From A, B, C a pick of 1 takes B and leaves
  // A, C, so the next draw is between 0 and 1. Few rows end the loop early.
  for (int drawn = 0; drawn < AroundUsersOthers && !others.empty(); ++drawn) {
    const int pick = Engine::RandomSource::Current().Range(0, static_cast<int>(others.size()));
    sample.push_back(std::move(others[static_cast<std::size_t>(pick)]));
    others.erase(others.begin() + pick);
  }
  co_return Out(std::optional<LeaderboardRecords>(std::move(sample)));
}

// Checks for a client and a session directly and not through OpenCall, so it can return at once.
// When either is missing the report is dropped, not queued.
void GameServerManager::SendReportData(Classes::ReportData report) {
  if (Client() == nullptr || !session_.has_value()) {
    Engine::Log::Operation(LogLevel::Warning, "SendReportData", "no client or no session; the feedback is not sent");
    return;
  }
  GS::StorageObject object;
  // Language "English" and level 12 give collection "feedback_English" and key "level_12", so
  // reports on one level in one language share the same place.
  object.collection = "feedback_" + report.language;
  object.key = "level_" + std::to_string(report.levelIndex);
  object.value = Classes::ToJsonText(report);
  // The session is passed by value, so the write goes on with it even if session_ is reset in the
  // meantime.
  StartTask(WriteReport(*session_, std::move(object)));
}

// Owned by the component; the outcome is only logged.
Engine::Task<void> GameServerManager::WriteReport(Platform::GameServer::Session session,
                                                  Platform::GameServer::StorageObject object) {
  GS::Client* client = Client();
  if (client == nullptr) co_return;
  std::vector<GS::StorageObject> objects;
  objects.push_back(std::move(object));
  Engine::Task<Result<std::vector<GS::StorageObjectAck>>> call = client->WriteStorageObjects(session, std::move(objects));
  const Result<std::vector<GS::StorageObjectAck>> written = co_await call;
  if (!written) Fenra::Guard::Fail("SendReportData", Describe(written.Error()));
}

// Keeps letters, digits and other number characters and drops spaces, punctuation, symbols and
// combining marks: "Ann_7 !" becomes "Ann7", and "!!!" becomes empty. It looks at single UTF-16
// units, so a character that needs a surrogate pair, such as most emoji, is dropped as well.
std::string GameServerManager::FilterDisplayName(std::string_view wanted) {
  // ICU takes a 32-bit length, so a longer input is cut before the conversion.
  const auto length = static_cast<std::int32_t>(std::min<std::size_t>(wanted.size(), std::numeric_limits<std::int32_t>::max()));
  const icu::UnicodeString source = icu::UnicodeString::fromUTF8(icu::StringPiece(wanted.data(), length));
  icu::UnicodeString kept;
  for (std::int32_t i = 0; i < source.length(); ++i) {
    const char16_t unit = source.charAt(i);
    switch (static_cast<UCharCategory>(u_charType(static_cast<UChar32>(unit)))) {
      case U_UPPERCASE_LETTER:
      case U_LOWERCASE_LETTER:
      case U_TITLECASE_LETTER:
      case U_MODIFIER_LETTER:
      case U_OTHER_LETTER:
      case U_DECIMAL_DIGIT_NUMBER:
      case U_LETTER_NUMBER:
      case U_OTHER_NUMBER:
        // The limit counts UTF-16 units, not UTF-8 bytes. Surrogates are never kept, so the cut
        // cannot split a pair.
        if (kept.length() < MaxDisplayNameUnits) kept.append(unit);
        break;
      default:
        break;
    }
  }
  std::string out;
  kept.toUTF8String(out);
  return out;
}

// ---- Race rooms ----

Classes::Metadata GameServerManager::BuildJoinMetadata() const {
  // Builds the profile that other players see in a race room. The country field carries the name
  // of the device's language, and rank and perfect count are sent as 0.
  Classes::Metadata meta;
  // The display name is preferred, with the username as a fallback while none is set. Without an
  // account the name keeps its default.
  if (account_.has_value()) meta.username = account_->displayName.empty() ? account_->username : account_->displayName;
  meta.country = DeviceLanguageName();
  meta.avatarIndex = std::to_string(PrefsHelper::SelectedAvatar());
  meta.vip = PrefsHelper::Vip() ? "1" : "0";
  meta.rankID = 0;
  meta.perfectCount = 0;
  return meta;
}

GameServerManager::RoomCreateData GameServerManager::BuildRoomCreateData() const {
  RoomCreateData data;
  data.time = RemoteRfpDuration();
  // The profile is turned into JSON text here and becomes a string inside the payload's own JSON,
  // which is why ConvertToRoomData has to parse it separately.
  data.metaData = Classes::ToJsonText(BuildJoinMetadata());
  data.maxScore = RemoteRfpMaxScore();
  return data;
}

// Accepts only a complete plain number from 0 up to avatarCount - 1. With 8 avatars "3" gives 3,
// while "8", "-1", " 3" and "3x" give none.
std::optional<int> GameServerManager::ParseAvatarIndex(std::string_view text, int avatarCount) {
  int value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  if (value < 0 || value >= avatarCount) return std::nullopt;
  return value;
}

// Supplies the own user ID and avatar count to the other overload. Without an account it refuses
// the reply, since the own player decides the room's status.
std::optional<RoomData> GameServerManager::ConvertToRoomData(std::string_view reply) const {
  if (!account_.has_value() || account_->userId.empty()) {
    Engine::Log::Operation(LogLevel::Error, "ConvertToRoomData", "no account is known; the own player cannot be found");
    return std::nullopt;
  }
  return ConvertToRoomData(reply, account_->userId, avatarCount);
}

// Turns a server reply into a room ready to show: parses it, converts the creation time, trims the
// player list, fills in profiles and sets the status. It works on its arguments only. Any reading
// failure, or a room without the own player, gives none.
std::optional<RoomData> GameServerManager::ConvertToRoomData(std::string_view reply, const std::string& ownUserId,
                                                             int avatarCount) {
  RoomData room;
  try {
    // Read straight from the texts: the value and each player's metadata are JSON inside JSON text.
    JsonReader replyIn(reply);
    UI::Modules::ReadJson(replyIn, room);
    replyIn.End();
    JsonReader valueIn(room.value);
    RoomValue value;
    UI::Modules::ReadJson(valueIn, value);
    valueIn.End();
    room.valueClass = std::move(value);
  } catch (const nlohmann::json::exception& e) {
    Engine::Log::Operation(LogLevel::Error, "ConvertToRoomData", fmt::format("the room reply could not be read: {}", e.what()));
    return std::nullopt;
  }
  const auto created = RoomData::ParseCreateTimes(room.create_time);
  if (!created.has_value()) {
    Engine::Log::Operation(LogLevel::Error, "ConvertToRoomData",
                           fmt::format("the room's create_time \"{}\" is not a date-time", room.create_time));
    return std::nullopt;
  }
  room.createDateTime = created->local;
  room.createUtcDateTime = created->utc;

  const auto isOwn = [&ownUserId](const Player& player) { return !ownUserId.empty() && player.userId == ownUserId; };
  auto& players = room.valueClass->players;
  // Removes one player per pass until the list fits. The own player is skipped even with the
  // lowest score, because the lookup below must still find it.
  while (players.size() > static_cast<std::size_t>(MaxRoomPlayers)) {
    // The lowest score among the others; among equally low ones, the one listed last.
    std::optional<std::size_t> drop;
    for (std::size_t i = 0; i < players.size(); ++i) {
      if (isOwn(*players[i])) continue;
      if (!drop.has_value() || players[i]->score <= players[*drop]->score) drop = i;
    }
    // Nothing but own entries is left to drop; without this exit the loop would never end.
    if (!drop.has_value()) break;
    players.erase(players.begin() + static_cast<std::ptrdiff_t>(*drop));
  }

  // Runs after the trimming, so profiles are made only for players that stay in the room.
  for (const auto& player : players) {
    std::optional<Classes::Metadata> meta = ReadPlayerMetadata(player->metadata);
    if (!meta.has_value()) {
      meta = PlaceholderProfile(avatarCount);
    } else {
      SanitizeAvatar(*meta, avatarCount, kPlaceholderAvatarMin, kPlaceholderAvatarEnd);
    }
    player->metaClass = std::move(*meta);
  }

  const auto own = std::find_if(players.begin(), players.end(), [&isOwn](const auto& player) { return isOwn(*player); });
  if (own == players.end()) {
    Engine::Log::Operation(LogLevel::Error, "ConvertToRoomData", "the player is not in the room");
    return std::nullopt;
  }
  // Either a completedRank other than -1 or a duration that is used up puts the room in
  // WAIT_CLAIM, whatever status the server sent.
  if ((*own)->completedRank != -1) room.valueClass->status = static_cast<int>(RoomStatus::WAIT_CLAIM);
  if (room.valueClass->duration <= 0) room.valueClass->status = static_cast<int>(RoomStatus::WAIT_CLAIM);
  return room;
}

Engine::Task<std::optional<RoomData>> GameServerManager::GetTournamentRoom() {
  const Self self(this);
  Engine::Task<Result<GS::Client*>> gate = OpenCall("GetTournamentRoom");
  const Result<GS::Client*> gated = co_await gate;
  // Offline and failed checks both become none here, as do a failed call and an unreadable reply
  // further down; the caller cannot tell them apart.
  if (!gated || gated.Value() == nullptr) co_return std::nullopt;
  GS::Client* client = gated.Value();
  Engine::Task<Result<std::string>> call = client->Rpc(*session_, std::string(GetTournamentRoomRPC), std::nullopt);
  const Result<std::string> reply = co_await call;
  if (!self) co_return std::nullopt;
  if (!reply) {
    Fenra::Guard::Fail("GetTournamentRoom", Describe(reply.Error()));
    co_return std::nullopt;
  }
  // An empty reply means there is no room yet, so a local one is made with NewRoomKey and status
  // READY. Its duration comes from the remote configuration.
  if (reply.Value().empty()) {
    RoomData room;
    room.key = std::string(RoomData::NewRoomKey);
    room.valueClass = RoomValue{};
    room.valueClass->status = static_cast<int>(RoomStatus::READY);
    room.valueClass->duration = RemoteRfpDuration();
    room.valueClass->maxScore = 0;
    room.createDateTime = Engine::LocalNow();
    // Derived from the local time just taken, not from a second clock reading, so both fields
    // describe the same moment.
    room.createUtcDateTime = RoomData::LocalToUtc(room.createDateTime);
    co_return room;
  }
  co_return ConvertToRoomData(reply.Value());
}

Engine::Task<std::optional<RoomData>> GameServerManager::JoinTournamentRoom() {
  const Self self(this);
  Engine::Task<Result<GS::Client*>> gate = OpenCall("JoinTournamentRoom");
  const Result<GS::Client*> gated = co_await gate;
  if (!gated || gated.Value() == nullptr) co_return std::nullopt;
  GS::Client* client = gated.Value();
  // Built after the gate, when the account is known, so the profile carries the player's name.
  const std::string payload = Classes::ToJsonText(BuildRoomCreateData());
  Engine::Task<Result<std::string>> call = client->Rpc(*session_, std::string(JoinTournamentRoomRPC), payload);
  const Result<std::string> reply = co_await call;
  if (!self) co_return std::nullopt;
  if (!reply) {
    Fenra::Guard::Fail("JoinTournamentRoom", Describe(reply.Error()));
    co_return std::nullopt;
  }
  // The reply has the same form as that of GetTournamentRoom, but an empty one gets no local room
  // here and goes to the parser.
  co_return ConvertToRoomData(reply.Value());
}

Engine::Task<bool> GameServerManager::AddScoreTournamentRoom(int score, std::string key, std::string uploadId) {
  const Self self(this);
  Engine::Task<Result<GS::Client*>> gate = OpenCall("AddScoreTournamentRoom");
  const Result<GS::Client*> gated = co_await gate;
  if (!gated || gated.Value() == nullptr) co_return false;
  GS::Client* client = gated.Value();
  // Key and uploadId are moved into the payload and must not be used after this line.
  const std::string payload = Classes::ToJsonText(UI::Modules::ScoreData{score, std::move(key), std::move(uploadId)});
  Engine::Task<Result<std::string>> call = client->Rpc(*session_, std::string(AddScoreTournamentRoomRPC), payload);
  const Result<std::string> reply = co_await call;
  if (!self) co_return false;
  if (!reply) {
    Fenra::Guard::Fail("AddScoreTournamentRoom", Describe(reply.Error()));
    co_return false;
  }
  // The server confirms with a text: an empty reply counts as not added, even though the call
  // itself succeeded.
  co_return !reply.Value().empty();
}

Engine::Task<bool> GameServerManager::UpdateShowResultTournamentRoom(std::string key) {
  const Self self(this);
  Engine::Task<Result<GS::Client*>> gate = OpenCall("UpdateShowResultTournamentRoom");
  const Result<GS::Client*> gated = co_await gate;
  if (!gated || gated.Value() == nullptr) co_return false;
  GS::Client* client = gated.Value();
  // Uses the same payload type as a score upload, with score 0 and no upload ID; the key alone
  // names the room.
  const std::string payload = Classes::ToJsonText(UI::Modules::ScoreData{0, std::move(key), {}});
  Engine::Task<Result<std::string>> call =
      client->Rpc(*session_, std::string(UpdateShowResultTournamentRoomRPC), payload);
  const Result<std::string> reply = co_await call;
  if (!self) co_return false;
  if (!reply) {
    Fenra::Guard::Fail("UpdateShowResultTournamentRoom", Describe(reply.Error()));
    co_return false;
  }
  // Any answered call counts as done and the reply text is not looked at, unlike in
  // AddScoreTournamentRoom.
  co_return true;
}

}  // namespace Fenra::Database
