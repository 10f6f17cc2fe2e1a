#pragma once

#include "engine/singleton_behaviour.h"
#include "engine/task.h"
#include "platform/game_server/client.h"
#include "platform/game_server/types.h"
#include "tracking/server/tracking_server_settings.h"
#include "tracking/server/user_info.h"
#include "tracking/server/user_metadata.h"
#include "tracking/utilities/rpc_handler.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace FenraStudio::FenraTrackingSystem::Server {

// The install-tracking library's own login to the game server, apart from the game's: a guest
// login with the device's id, the current session kept and renewed, and a view of the player's
// server account (UserInfo, UserMetadata).
//
// Scene values: whoever builds the scene sets _serverType and the three settings before the
// component wakes (build it on an inactive node, set them, then activate it). When it wakes it
// makes its game-server client, a CurlClient, from the settings of _serverType (ServerSettings),
// retrying failed answers after 500 ms at most three times; a server type outside the three
// selects no settings, so there is no client (logged once) and every call answers an ApiError
// saying so.
//
// Results. Nothing is thrown: a failed login, restore or account fetch is the returned Result's
// ApiError (GetSessionAsync, AuthenticateAsGuestAsync); RefreshLocalUserInformationAsync logs it
// and answers false. The authentication token goes to the credential store
// (PrefsStringKey::AuthenticationToken), never to the preferences or the log.
//
// Main thread only. Two overlapping GetSessionAsync calls may each log in. A call still waiting
// for the server when the component is destroyed ends with an error without touching it.
//
// Single instance: the first one to wake is Instance(); a later one destroys its own node.
// Instance() is cleared when the instance is destroyed. Not kept across scenes.
class TrackingServerManager final
    : public SingletonBehaviour<TrackingServerManager, SingleInstanceRule::FirstWins> {
 public:
  using Session = Platform::GameServer::Session;
  using Account = Platform::GameServer::Account;
  using ApiError = Platform::GameServer::ApiError;
  using SessionResult = InstallTracking::Utilities::SessionResult;

  enum class ServerType : std::int32_t { Development = 0, Test = 10, Production = 20 };

  static TrackingServerManager* Instance() { return instance; }

  // ---- Scene values ----
  ServerType _serverType = ServerType::Development;
  TrackingServerSettings _productionSettings;
  TrackingServerSettings _developmentSettings;
  TrackingServerSettings _testSettings;
  // Unix seconds now, for the session's expiry; the system clock when empty (tests set it).
  std::function<std::int64_t()> unixTimeSource;

  // "Development", "Test" or "Production"; none for any other text.
  static std::optional<ServerType> ParseServerType(std::string_view text);
  // The server type the setting trackingServerType names; a text that names none of the three
  // gives a value outside them, which selects no settings.
  static ServerType ServerTypeFromSettings();

  // The settings of _serverType; null for a value outside the three.
  const TrackingServerSettings* ServerSettings() const;

  // ---- The client ----
  // The game-server client: the one CreateClient made, or the one set; null when there is none.
  Platform::GameServer::Client* Client() const { return client_; }
  // Uses a client owned elsewhere (it must outlive the calls made through it); the one
  // CreateClient made is dropped.
  void SetClient(Platform::GameServer::Client* client);
  // Makes the CurlClient of ServerSettings() and keeps it as Client(); none (logged) when there
  // are no settings. Runs once when the component wakes.
  void CreateClient();

  // ---- Session ----
  // The current session: a live one as it is, without a server call. With reauthenticate, or
  // without a session in memory, a guest login (create false). An expired one is replaced by the
  // session of the stored token when that token is still valid (the account view refreshed
  // first), otherwise by a guest login.
  Engine::Task<SessionResult> GetSessionAsync(bool reauthenticate);
  // The guest login with the saved device id (the device's identifier, saved and flushed, when
  // there is none yet), no user name and GetCreationVariables(); create asks the server to make
  // the account. The session becomes the current one and its token is stored.
  Engine::Task<SessionResult> AuthenticateAsGuestAsync(bool create);
  // Fetches the account with the session (none: GetSessionAsync(false)'s) and sets ApiAccount.
  // False when that failed, logged "Couldn't retrieve user information! --> {error}".
  Engine::Task<bool> RefreshLocalUserInformationAsync(std::optional<Session> session);
  // The variables a guest login sends: {"languageTag": "en"}.
  static std::map<std::string, std::string> GetCreationVariables();

  const std::optional<Session>& CurrentSession() const { return session_; }

  // ---- The account view ----
  const std::optional<Account>& ApiAccount() const { return apiAccount_; }
  // Keeps the account and refreshes UserInfo (updated, or made from it) and UserMetadata.
  void SetApiAccount(Account account);
  const std::optional<Server::UserInfo>& UserInfo() const { return userInfo_; }
  void SetUserInfo(std::optional<Server::UserInfo> userInfo) { userInfo_ = std::move(userInfo); }
  const std::optional<Server::UserMetadata>& UserMetadata() const { return userMetadata_; }
  void SetUserMetadata(std::optional<Server::UserMetadata> metadata) { userMetadata_ = std::move(metadata); }

 protected:
  // Makes the client.
  void OnSingletonAwake() override;

 private:
  std::int64_t UnixNow() const;
  // The error every call answers while there is no client.
  ApiError NoClientError() const;

  std::unique_ptr<Platform::GameServer::Client> ownClient_;
  Platform::GameServer::Client* client_ = nullptr;
  std::optional<Session> session_;
  std::optional<Account> apiAccount_;
  std::optional<Server::UserInfo> userInfo_;
  std::optional<Server::UserMetadata> userMetadata_;
};

}  // namespace FenraStudio::FenraTrackingSystem::Server
