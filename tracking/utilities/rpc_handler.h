#pragma once

#include "engine/task.h"
#include "platform/game_server/client.h"
#include "tracking/core/tracked_app_unapproved_reward_info.h"
#include "tracking/core/tracking_types.h"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace FenraStudio::FenraTrackingSystem::InstallTracking::Utilities {

// A logged-in session for the next call, or the error that prevented one.
using SessionResult = Platform::GameServer::Result<Platform::GameServer::Session>;
using SessionProvider = std::function<Engine::Task<SessionResult>()>;

// The install tracker's way to the game server: five remote procedures, each sent a compact JSON
// payload whose keys go in a fixed order, and answered with a JSON payload read into a small
// response record. The handler handles no failure: the session provider's error, the call's error
// and an answer that cannot be read all come back as the call's ApiError (an unreadable answer as
// a transport error naming what was wrong), for the tracker to log and act on. An answer whose
// payload holds no record ("" or null) is a success without a record.
class RpcHandler {
 public:
  struct RegisterAppInstallTrackingResponse {
    Core::AppInstallTrackingRegistrationResult Result = Core::AppInstallTrackingRegistrationResult::Failed;
  };
  struct RegisterAppInstallResponse {
    Core::AppInstallRegistrationResult Result = Core::AppInstallRegistrationResult::Failed;
  };
  struct GetUnrewardedInstallsResponse {
    std::optional<std::vector<Core::TrackedAppUnapprovedRewardInfo>> TrackedAppUnapprovedRewardInfos;
  };
  struct ApproveInstallRewardsResponse {
    Core::ApproveInstallRewardsResult Result = Core::ApproveInstallRewardsResult::Failed;
  };
  // The installed-apps answer.
  struct AppInstallDataModel {
    std::optional<std::string> Version;
    std::vector<std::int32_t> AppIds;
  };

  template <class T>
  using Answer = Platform::GameServer::Result<std::optional<T>>;

  // The procedure ids, sent as they are.
  static constexpr const char* RegisterAppInstallTrackingId = "register_app_install_tracking";
  static constexpr const char* RegisterAppInstallId = "register_app_install";
  static constexpr const char* GetUnrewardedInstallsId = "get_unrewarded_installs";
  static constexpr const char* ApproveInstallRewardsId = "approve_install_rewards";
  static constexpr const char* GetInstalledAppsId = "get_installed_apps";

  // The client must outlive the handler's calls.
  RpcHandler(Platform::GameServer::Client* client, SessionProvider sessionProvider);

  // {"AppPlatformType":..,"TrackerAppId":..,"TrackedAppId":..}
  Engine::Task<Answer<RegisterAppInstallTrackingResponse>> RegisterAppInstallTrackingAsync(
      Core::AppPlatformType appPlatformType, std::int32_t trackerApp, std::int32_t trackedAppId);
  // {"AppPlatformType":..,"TrackedAppId":..}
  Engine::Task<Answer<RegisterAppInstallResponse>> RegisterAppInstallAsync(Core::AppPlatformType appPlatformType,
                                                                           std::int32_t trackedAppId);
  // {"AppPlatformType":..,"TrackerAppId":..}
  Engine::Task<Answer<GetUnrewardedInstallsResponse>> GetUnrewardedInstallsAsync(Core::AppPlatformType appPlatformType,
                                                                                 std::int32_t trackerAppId);
  // {"AppPlatformType":..,"TrackerAppId":..}
  Engine::Task<Answer<ApproveInstallRewardsResponse>> ApproveInstallRewardsAsync(Core::AppPlatformType appPlatformType,
                                                                                 std::int32_t trackerAppId);
  // {"Version":<text or null>,"AppPlatformType":..}: the version comes first.
  Engine::Task<Answer<AppInstallDataModel>> GetInstalledAppsAsync(Core::AppPlatformType appPlatformType,
                                                                  std::optional<std::string> version);

  // How a call's error reads in the tracker's log lines: its kind, status, code and message.
  static std::string ErrorText(const Platform::GameServer::ApiError& error);

 private:
  template <class T>
  Engine::Task<Answer<T>> Call(std::string id, std::string payload);

  Platform::GameServer::Client* _client;
  SessionProvider _sessionGetter;
};

void to_json(nlohmann::ordered_json& json, const RpcHandler::RegisterAppInstallTrackingResponse& value);
void from_json(const nlohmann::ordered_json& json, RpcHandler::RegisterAppInstallTrackingResponse& value);
void to_json(nlohmann::ordered_json& json, const RpcHandler::RegisterAppInstallResponse& value);
void from_json(const nlohmann::ordered_json& json, RpcHandler::RegisterAppInstallResponse& value);
void to_json(nlohmann::ordered_json& json, const RpcHandler::GetUnrewardedInstallsResponse& value);
void from_json(const nlohmann::ordered_json& json, RpcHandler::GetUnrewardedInstallsResponse& value);
void to_json(nlohmann::ordered_json& json, const RpcHandler::ApproveInstallRewardsResponse& value);
void from_json(const nlohmann::ordered_json& json, RpcHandler::ApproveInstallRewardsResponse& value);
void to_json(nlohmann::ordered_json& json, const RpcHandler::AppInstallDataModel& value);
void from_json(const nlohmann::ordered_json& json, RpcHandler::AppInstallDataModel& value);

}  // namespace FenraStudio::FenraTrackingSystem::InstallTracking::Utilities
