/*
 * Sends the install tracker's requests to the game server and reads the answers into records. Each
 * public call builds its JSON payload and hands it, with a procedure id, to Call, which obtains a
 * session, sends the request and parses the text. Parsing ends in the from_json functions at the
 * bottom, which nlohmann::json finds by argument type. An error at one step ends the call there
 * and is returned, so later steps do not run.
 */
#include "tracking/utilities/rpc_handler.h"

#include "tracking/core/json_fields.h"
#include "tracking/json_extensions.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <utility>

namespace FenraStudio::FenraTrackingSystem::InstallTracking::Utilities {
namespace {

using Json = nlohmann::ordered_json;
namespace JsonFields = Core::JsonFields;
using Platform::GameServer::ApiError;

// The platform travels as the enum's number, so renumbering its values changes what is sent.
std::int32_t PlatformNumber(Core::AppPlatformType type) { return static_cast<std::int32_t>(type); }

// Fills in only the message, such as "the answer of get_installed_apps is not JSON"; the other
// fields keep their defaults.
ApiError UnreadableAnswer(const std::string& id, const std::string& why) {
  ApiError error;
  error.message = fmt::format("the answer of {} {}", id, why);
  return error;
}

}  // namespace

// Accepts a null client or an empty provider; Call reports either as an error when a request is
// made.
RpcHandler::RpcHandler(Platform::GameServer::Client* client, SessionProvider sessionProvider)
    : _client(client), _sessionGetter(std::move(sessionProvider)) {}

// Status 404, code 5 and message "gone" read "GameServerError (HTTP 404, code 5): gone". A
// transport error leaves out status and code, as no answer came.
std::string RpcHandler::ErrorText(const ApiError& error) {
  if (error.IsTransport()) return fmt::format("GameServerError (no answer): {}", error.message);
  return fmt::format("GameServerError (HTTP {}, code {}): {}", error.httpStatus, error.code, error.message);
}

// The id and payload are taken by value because they must outlive the suspensions. The coroutine
// also reads _client after waiting for the session, so the handler must stay alive until the task
// ends. The template is defined here, so a new record type needs its calling method in this file
// too.
template <class T>
Engine::Task<RpcHandler::Answer<T>> RpcHandler::Call(std::string id, std::string payload) {
  // Both checks come before the first wait, so a handler without a client does not ask for a
  // session.
  if (_client == nullptr) {
    ApiError error;
    error.message = "there is no game-server client";
    co_return error;
  }
  if (!_sessionGetter) {
    ApiError error;
    error.message = "there is no session provider";
    co_return error;
  }
  // The provider is asked on every call; no session is kept here between calls.
  Engine::Task<SessionResult> sessionCall = _sessionGetter();
  SessionResult session = co_await std::move(sessionCall);
  if (!session.Ok()) co_return session.Error();
  // The payload is moved as it is not needed again, while the id is still used in the error texts
  // below.
  Engine::Task<Platform::GameServer::Result<std::string>> call = _client->Rpc(session.Value(), id, std::move(payload));
  Platform::GameServer::Result<std::string> answer = co_await std::move(call);
  if (!answer.Ok()) co_return answer.Error();

  const std::string& text = answer.Value();
  // Tested before parsing, because blank text is not valid JSON and would otherwise be reported as
  // unreadable.
  if (text.find_first_not_of(" \t\r\n") == std::string::npos) co_return std::optional<T>();
  // With exceptions turned off by the last argument, malformed text gives a discarded value,
  // tested next.
  const Json json = Json::parse(text, nullptr, false);
  if (json.is_discarded()) co_return UnreadableAnswer(id, "is not JSON");
  // Must come before get, which would pass the null on to the record's from_json.
  if (json.is_null()) co_return std::optional<T>();
  try {
    // get makes a default record and lets from_json fill it; a JSON exception from there becomes
    // an ApiError instead of leaving the coroutine.
    co_return std::optional<T>(json.get<T>());
  } catch (const Json::exception& problem) {
    co_return UnreadableAnswer(id, fmt::format("does not fit its record: {}", problem.what()));
  }
}

// ordered_json keeps the keys as inserted; the default nlohmann::json would sort them and put
// TrackedAppId before TrackerAppId. Not a coroutine itself: it builds the text at once and returns
// Call's task.
Engine::Task<RpcHandler::Answer<RpcHandler::RegisterAppInstallTrackingResponse>>
RpcHandler::RegisterAppInstallTrackingAsync(Core::AppPlatformType appPlatformType, std::int32_t trackerApp,
                                            std::int32_t trackedAppId) {
  Json payload = Json::object();
  payload["AppPlatformType"] = PlatformNumber(appPlatformType);
  payload["TrackerAppId"] = trackerApp;
  payload["TrackedAppId"] = trackedAppId;
  return Call<RegisterAppInstallTrackingResponse>(RegisterAppInstallTrackingId, payload.dump());
}

// Sends the tracked app alone, with no tracker id in the payload.
Engine::Task<RpcHandler::Answer<RpcHandler::RegisterAppInstallResponse>> RpcHandler::RegisterAppInstallAsync(
    Core::AppPlatformType appPlatformType, std::int32_t trackedAppId) {
  Json payload = Json::object();
  payload["AppPlatformType"] = PlatformNumber(appPlatformType);
  payload["TrackedAppId"] = trackedAppId;
  return Call<RegisterAppInstallResponse>(RegisterAppInstallId, payload.dump());
}

Engine::Task<RpcHandler::Answer<RpcHandler::GetUnrewardedInstallsResponse>> RpcHandler::GetUnrewardedInstallsAsync(
    Core::AppPlatformType appPlatformType, std::int32_t trackerAppId) {
  Json payload = Json::object();
  payload["AppPlatformType"] = PlatformNumber(appPlatformType);
  payload["TrackerAppId"] = trackerAppId;
  return Call<GetUnrewardedInstallsResponse>(GetUnrewardedInstallsId, payload.dump());
}

// The payload has the same form as that of GetUnrewardedInstallsAsync; only the procedure id tells
// the two requests apart.
Engine::Task<RpcHandler::Answer<RpcHandler::ApproveInstallRewardsResponse>> RpcHandler::ApproveInstallRewardsAsync(
    Core::AppPlatformType appPlatformType, std::int32_t trackerAppId) {
  Json payload = Json::object();
  payload["AppPlatformType"] = PlatformNumber(appPlatformType);
  payload["TrackerAppId"] = trackerAppId;
  return Call<ApproveInstallRewardsResponse>(ApproveInstallRewardsId, payload.dump());
}

Engine::Task<RpcHandler::Answer<RpcHandler::AppInstallDataModel>> RpcHandler::GetInstalledAppsAsync(
    Core::AppPlatformType appPlatformType, std::optional<std::string> version) {
  Json payload = Json::object();
  // Written before the platform because insertion order is the order sent.
  JsonFields::Write(payload, "Version", version);
  payload["AppPlatformType"] = PlatformNumber(appPlatformType);
  return Call<AppInstallDataModel>(GetInstalledAppsId, JsonExtensions::ToJson(payload));
}

// The key text must stay the same here and in from_json, or a written record would not read back.
void to_json(Json& json, const RpcHandler::RegisterAppInstallTrackingResponse& value) {
  json = Json::object();
  JsonFields::Write(json, "Result", value.Result);
}
void from_json(const Json& json, RpcHandler::RegisterAppInstallTrackingResponse& value) {
  JsonFields::RequireObject(json, "RegisterAppInstallTrackingResponse");
  JsonFields::Read(json, "Result", value.Result);
}

// Same key as the record above, but Result is a different enum, so each record has its own pair.
void to_json(Json& json, const RpcHandler::RegisterAppInstallResponse& value) {
  json = Json::object();
  JsonFields::Write(json, "Result", value.Result);
}
void from_json(const Json& json, RpcHandler::RegisterAppInstallResponse& value) {
  JsonFields::RequireObject(json, "RegisterAppInstallResponse");
  JsonFields::Read(json, "Result", value.Result);
}

void to_json(Json& json, const RpcHandler::GetUnrewardedInstallsResponse& value) {
  json = Json::object();
  JsonFields::Write(json, "TrackedAppUnapprovedRewardInfos", value.TrackedAppUnapprovedRewardInfos);
}
// The list is an optional, so the record can tell no list from an empty one.
void from_json(const Json& json, RpcHandler::GetUnrewardedInstallsResponse& value) {
  JsonFields::RequireObject(json, "GetUnrewardedInstallsResponse");
  JsonFields::Read(json, "TrackedAppUnapprovedRewardInfos", value.TrackedAppUnapprovedRewardInfos);
}

void to_json(Json& json, const RpcHandler::ApproveInstallRewardsResponse& value) {
  json = Json::object();
  JsonFields::Write(json, "Result", value.Result);
}
void from_json(const Json& json, RpcHandler::ApproveInstallRewardsResponse& value) {
  JsonFields::RequireObject(json, "ApproveInstallRewardsResponse");
  JsonFields::Read(json, "Result", value.Result);
}

void to_json(Json& json, const RpcHandler::AppInstallDataModel& value) {
  json = Json::object();
  JsonFields::Write(json, "Version", value.Version);
  JsonFields::Write(json, "AppIds", value.AppIds);
}
// Version is optional but AppIds is a plain vector, so a record without ids holds an empty list.
void from_json(const Json& json, RpcHandler::AppInstallDataModel& value) {
  JsonFields::RequireObject(json, "AppInstallDataModel");
  JsonFields::Read(json, "Version", value.Version);
  JsonFields::Read(json, "AppIds", value.AppIds);
}

}  // namespace FenraStudio::FenraTrackingSystem::InstallTracking::Utilities
