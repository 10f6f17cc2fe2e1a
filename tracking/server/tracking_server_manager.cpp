/*
 * Logs the device in to the game server as a guest, keeps the session and derives the account view
 * from the fetched account. GetSessionAsync answers with the session in memory while it is live,
 * and otherwise may try the stored token before it falls back to AuthenticateAsGuestAsync.
 * RefreshLocalUserInformationAsync fetches the account and hands it to SetApiAccount, which brings
 * the view up to date. The manager may be destroyed while a coroutine waits, so each takes a weak
 * reference at its start and tests it before touching a member after a wait.
 */
#include "tracking/server/tracking_server_manager.h"

#include "engine/host.h"
#include "engine/log.h"
#include "engine/object.h"
#include "engine/settings.h"
#include "platform/device.h"
#include "platform/game_server/curl_client.h"
#include "tracking/server/prefs_keys.h"
#include "tracking/server/tracking_prefs_helper.h"
#include "tracking/server/user_metadata_extensions.h"

#include <fmt/format.h>

#include <chrono>
#include <utility>

namespace FenraStudio::FenraTrackingSystem::Server {
namespace {

namespace GS = Platform::GameServer;
using Engine::LogLevel;
using Self = Engine::WeakRef<TrackingServerManager>;

constexpr int kRetryBaseMs = 500;
constexpr int kMaxRetries = 3;

// A free function, so a resumed coroutine can build this answer without the manager that is gone.
GS::ApiError DestroyedError() { return GS::ApiError{0, 0, "the tracking server manager was destroyed"}; }

void LogRefreshFailure(const GS::ApiError& error) {
  Engine::Log::Error("Couldn't retrieve user information! --> {0}", InstallTracking::Utilities::RpcHandler::ErrorText(error));
}

}  // namespace

// ---- Life cycle ----

void TrackingServerManager::OnSingletonAwake() { CreateClient(); }

// ---- Server settings and the client ----

std::optional<TrackingServerManager::ServerType> TrackingServerManager::ParseServerType(std::string_view text) {
  if (text == "Development") return ServerType::Development;
  if (text == "Test") return ServerType::Test;
  if (text == "Production") return ServerType::Production;
  return std::nullopt;
}

TrackingServerManager::ServerType TrackingServerManager::ServerTypeFromSettings() {
  const std::string text = Engine::Settings::Current().GetString("trackingServerType");
  // -1 is none of 0, 10 and 20, so ServerSettings finds no case for it and gives null. A misspelt
  // name thus ends without a client instead of picking one of the servers.
  return ParseServerType(text).value_or(static_cast<ServerType>(-1));
}

const TrackingServerSettings* TrackingServerManager::ServerSettings() const {
  switch (_serverType) {
    case ServerType::Development:
      return &_developmentSettings;
    case ServerType::Test:
      return &_testSettings;
    case ServerType::Production:
      return &_productionSettings;
  }
  return nullptr;
}

void TrackingServerManager::SetClient(Platform::GameServer::Client* client) {
  // The pointer is switched before the owned client is freed, so client_ is not left pointing at
  // it. Passing the owned client itself keeps it; passing null drops it.
  client_ = client;
  if (ownClient_ != nullptr && ownClient_.get() != client) ownClient_.reset();
}

void TrackingServerManager::CreateClient() {
  const TrackingServerSettings* settings = ServerSettings();
  if (settings == nullptr) {
    // Drops the client of an earlier call too, so later calls answer the settings error instead of
    // reaching the former server.
    SetClient(nullptr);
    Engine::Log::Operation(LogLevel::Error, "CreateClient", NoClientError().message);
    return;
  }
  GS::CurlClient::Options options;
  options.scheme = settings->Scheme();
  options.host = settings->Host();
  options.port = settings->Port();
  options.serverKey = settings->ServerKey();
  options.retryBaseMs = kRetryBaseMs;
  options.maxRetries = kMaxRetries;
  ownClient_ = std::make_unique<GS::CurlClient>(std::move(options));
  client_ = ownClient_.get();
}

GS::ApiError TrackingServerManager::NoClientError() const {
  // Tells the two causes apart: a type without settings, such as -1, is named in the message;
  // otherwise the client was simply never made or was set to null.
  if (ServerSettings() == nullptr) {
    return GS::ApiError{0, 0,
                        fmt::format("the server type {} selects no server settings, so there is no game-server client",
                                    static_cast<std::int32_t>(_serverType))};
  }
  return GS::ApiError{0, 0, "there is no game-server client"};
}

std::int64_t TrackingServerManager::UnixNow() const {
  if (unixTimeSource) return unixTimeSource();
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

// ---- Session ----

Engine::Task<TrackingServerManager::SessionResult> TrackingServerManager::GetSessionAsync(bool reauthenticate) {
  const Self self(this);
  // Forgetting the session also skips the stored token, which is tried only when a session is in
  // memory, so the call goes straight to the guest login.
  if (reauthenticate) session_.reset();
  if (session_.has_value()) {
    if (!session_->HasExpired(UnixNow())) co_return *session_;

    const std::string token = TrackingPrefsHelper::GetString(PrefsStringKey::AuthenticationToken);
    if (!token.empty()) {
      // Replaces the expired session whatever the token yields; an empty or expired result goes on
      // to the login below.
      session_ = Session::FromTokens(token, "", false);
      if (session_.has_value() && !session_->HasExpired(UnixNow())) {
        // A copy, because the manager may be gone after the wait and session_ must not be read
        // then. Handing it to the refresh also keeps that method from calling back into
        // GetSessionAsync.
        const Session restored = *session_;
        Engine::Task<bool> refresh = RefreshLocalUserInformationAsync(restored);
        // Whether the account view could be refreshed does not change the session.
        const bool refreshed = co_await refresh;
        static_cast<void>(refreshed);
        co_return restored;
      }
    }
  }
  Engine::Task<SessionResult> login = AuthenticateAsGuestAsync(false);
  SessionResult session = co_await login;
  if (!self) co_return DestroyedError();
  co_return session;
}

Engine::Task<TrackingServerManager::SessionResult> TrackingServerManager::AuthenticateAsGuestAsync(bool create) {
  const Self self(this);
  GS::Client* client = client_;
  if (client == nullptr) co_return NoClientError();

  std::string deviceId = TrackingPrefsHelper::GetString(PrefsStringKey::AuthenticationDeviceId);
  // A saved id wins over the device's own, so the login stays with the same account even if the
  // device later reports another identifier.
  if (deviceId.empty()) {
    if (Platform::Device* device = Platform::Device::Current()) deviceId = device->DeviceIdentifier();
    if (deviceId.empty()) {
      const GS::ApiError error{0, 0, "there is no device identifier to log in with"};
      Engine::Log::Operation(LogLevel::Error, "AuthenticateAsGuestAsync", error.message);
      co_return error;
    }
    // The id is the account: it is kept on the disk before the server learns it.
    TrackingPrefsHelper::SetString(PrefsStringKey::AuthenticationDeviceId, deviceId);
    TrackingPrefsHelper::Save();
  }

  Engine::Task<SessionResult> call = client->AuthenticateDevice(deviceId, create, std::nullopt, GetCreationVariables());
  SessionResult session = co_await call;
  if (!self) co_return DestroyedError();
  // A failed login leaves session_ and the stored token as they were.
  if (!session) co_return session;
  session_ = session.Value();
  TrackingPrefsHelper::SetString(PrefsStringKey::AuthenticationToken, session_->authToken);
  co_return session;
}

Engine::Task<bool> TrackingServerManager::RefreshLocalUserInformationAsync(std::optional<Session> session) {
  const Self self(this);
  if (!session.has_value()) {
    Engine::Task<SessionResult> current = GetSessionAsync(false);
    SessionResult got = co_await current;
    if (!self) co_return false;
    if (!got) {
      LogRefreshFailure(got.Error());
      co_return false;
    }
    session = std::move(got.Value());
  }
  // Read after the wait above, so a client set in the meantime is the one used.
  GS::Client* client = client_;
  if (client == nullptr) {
    LogRefreshFailure(NoClientError());
    co_return false;
  }
  // The session is a by-value parameter, so it lives in the coroutine's frame and does not depend
  // on session_ during the call.
  Engine::Task<GS::Result<Account>> fetch = client->GetAccount(*session);
  GS::Result<Account> account = co_await fetch;
  if (!self) co_return false;
  if (!account) {
    LogRefreshFailure(account.Error());
    co_return false;
  }
  SetApiAccount(std::move(account.Value()));
  co_return true;
}

std::map<std::string, std::string> TrackingServerManager::GetCreationVariables() { return {{"languageTag", "en"}}; }

// ---- The account view ----

void TrackingServerManager::SetApiAccount(Account account) {
  // The parameter is moved from here, so the steps below read the stored account.
  apiAccount_ = std::move(account);
  if (userInfo_.has_value()) {
    userInfo_->Update(*apiAccount_);
  } else {
    userInfo_.emplace(*apiAccount_);
  }
  userMetadata_ = UserMetadataExtensions::GetUserMetadata(*apiAccount_);
}

}  // namespace FenraStudio::FenraTrackingSystem::Server
