#pragma once

#include "engine/task.h"
#include "platform/game_server/client.h"
#include "tracking/core/app_install_tracking_apps.h"
#include "tracking/core/approve_install_rewards_save_data.h"
#include "tracking/core/recommended_app.h"
#include "tracking/core/tracked_app_unapproved_reward_info.h"
#include "tracking/core/tracking_types.h"
#include "tracking/core/version_info.h"
#include "tracking/utilities/rpc_handler.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace FenraStudio::FenraTrackingSystem::InstallTracking::Core {

// The install-tracking library's facade for a host app: registers that the player was sent to
// install another of the maker's apps, registers this app's own install, collects the install
// rewards that became due, and lists the apps to recommend with their icons and videos cached.
//
// The tracker keeps no saved state: the host passes getters and setters for its reward bookkeeping
// and for the installed-apps version, and the recommendation data lives in the cache folder.
// Operations start on the main thread, resume there after each wait and log their failures; the
// tracker, the client and the session provider must outlive the operations.
//
// The recommendation cache: the list file holds the whole list the data server gave (with the
// local paths and reward keys the tracker set), and the version file the server's version of it,
// written only once the list file is in place. Installed apps are left out when the list is read.
// Local paths and reward keys that come with a downloaded list are dropped; only paths the tracker
// builds itself are ever kept.
class InstallTracker {
 public:
  using SaveDataGetter = std::function<std::optional<ApproveInstallRewardsSaveData>()>;
  using SaveDataSetter = std::function<void(const ApproveInstallRewardsSaveData&)>;
  using TextGetter = std::function<std::optional<std::string>()>;
  using TextSetter = std::function<void(const std::string&)>;
  using LogAction = std::function<void(const std::string&)>;

  static constexpr const char* APP_INFIX = "app";
  static constexpr const char* TRACKER_APP_INFIX = "tracker_app";
  static constexpr const char* TRACKED_APP_INFIX = "tracked_app";
  static constexpr const char* APP_INSTALL_RECOMMENDATION_FILE_NAME_PREFIX = "ait";
  static constexpr const char* APP_INSTALL_RECOMMENDATION_VERSION_FILE_NAME_PREFIX = "version";
  static constexpr const char* APP_INSTALL_RECOMMENDATION_APP_ICON_FILE_NAME_PREFIX = "app_icon_raw_data";
  static constexpr const char* APP_INSTALL_RECOMMENDATION_APP_PROMOTION_VIDEO_FILE_NAME_PREFIX =
      "app_promotion_video_raw_data";

  // "https://{host}/cross/json/" with the host of the setting `trackingDataServerHost` (plain
  // http for a loopback host, which may carry a port).
  static std::string DEFAULT_DATA_SERVER_URL();

  // The client must outlive the tracker's calls. An empty data-server address selects the default.
  InstallTracker(std::int32_t currentAppId, Platform::GameServer::Client* client,
                 Utilities::SessionProvider sessionProvider, std::string dataServerUrl = {});
  InstallTracker(std::int32_t currentAppId, Platform::GameServer::Client* client,
                 Utilities::SessionProvider sessionProvider, std::string dataServerUrl, LogLevel logLevel);
  InstallTracker(std::int32_t currentAppId, Platform::GameServer::Client* client,
                 Utilities::SessionProvider sessionProvider, std::string dataServerUrl, LogLevel logLevel,
                 LogAction logDebugAction, LogAction logErrorAction);

  std::int32_t CurrentAppId() const { return currentAppId_; }
  void CurrentAppId(std::int32_t value) { currentAppId_ = value; }

  Core::AppPlatformType AppPlatformType() const { return Core::AppPlatformType::Android; }
  bool CanLogDebug() const { return HasLogFlag(_logLevel, LogLevel::Debug); }
  bool CanLogError() const { return HasLogFlag(_logLevel, LogLevel::Error); }

  std::string DataServerUrl() const;
  std::string DataServerImageUrl() const { return DataServerUrl() + "image/"; }
  std::string DataServerVideoUrl() const { return DataServerUrl() + "video/"; }
  static std::string DownloadedDataFilePath();

  // Registered marks a reward check as due in the save data; other answers leave it untouched.
  // None when the call failed.
  Engine::Task<std::optional<AppInstallTrackingRegistrationResult>> RegisterAppInstallTrackingAsync(
      std::int32_t trackedAppId, SaveDataGetter approveInstallRewardsSaveDataGetter,
      SaveDataSetter approveInstallRewardsSaveDataSetter);
  // This app's own install, as the tracked app. None when the call failed.
  Engine::Task<std::optional<AppInstallRegistrationResult>> RegisterAppInstallAsync();
  // The apps whose install rewards the host grants now, one entry each: only after the server
  // approved them. None when there was nothing to check, nothing due, or a failure; a failure
  // leaves a check due for the next call. The busy overlay of the sample's UIManager covers the
  // server calls and must exist before the call.
  Engine::Task<std::optional<std::vector<TrackedAppUnapprovedRewardInfo>>> HandleTrackedAppsInstallationRewardsAsync(
      SaveDataGetter approveInstallRewardsSaveDataGetter, SaveDataSetter approveInstallRewardsSaveDataSetter);
  // The apps to recommend, without those installed, with their icons and videos cached and the
  // reward key of each; none on failure.
  Engine::Task<std::optional<std::vector<RecommendedApp>>> GetRecommendedAppsAsync(
      std::int32_t language, TextGetter installedAppsSaveDataGetter, TextSetter installedAppsSaveDataSetter);

  // The whole list, from the cache when the data server's version is the cached one, else
  // downloaded; `error` says why there is none.
  struct UnfilteredApps {
    std::optional<AppInstallTrackingApps> apps;
    bool versionsDiffer = false;
    // The version to cache once the list file is written; none when the list came from the cache.
    std::optional<VersionInfo> newVersion;
    std::string error;
  };
  Engine::Task<UnfilteredApps> GetRecommendedAppsUnfilteredAsync(std::string fileName, std::int32_t language);

  // "{prefix}_{infix}_{CurrentAppId}_platform_10_lng_{language}.json"
  std::string GenerateJsonFileName(std::string_view fileNamePrefix, std::string_view infix, std::int32_t language) const;
  // "{prefix}_tracked_app_{trackedAppId}_platform_10_lng_{language}" and the extension of the
  // URL's last path segment: a dot and 1 to 8 letters or digits, else none.
  std::string GenerateFileName(std::string_view fileNamePrefix, std::int32_t trackedAppId, std::int32_t language,
                               std::string_view fileUrl) const;
  // "inst_rwrd_app_{trackedAppId}_plt_10_lng_{language}"
  std::string GenerateRemoteConfigRewardParameter(std::int32_t trackedAppId, std::int32_t language) const;

  // Whether a file name from the data server's list may be fetched under the data server's
  // folders: not empty, no "..", no scheme, no leading slash or backslash, no control character.
  static bool IsFetchableName(std::string_view name);

  void LogDebug(const std::string& message) const;
  void LogError(const std::string& message) const;

 private:
  // The answer's record; none, logged as an error of the operation, for a failed call or an answer
  // without a record.
  template <class Response>
  std::optional<Response> Received(std::string_view operation, const Utilities::RpcHandler::Answer<Response>& answer) const;
  // Caches the app's icon and video (one after the other) and sets its reward key.
  Engine::Task<void> CacheAppFiles(RecommendedApp* app, std::int32_t language);
  // Keeps a cached app's local paths only where they are the paths this tracker writes.
  void KeepOwnPaths(RecommendedApp& app, std::int32_t language) const;
  std::string IconPath(const RecommendedApp& app, std::int32_t language) const;
  std::string VideoPath(const RecommendedApp& app, std::int32_t language) const;

  std::int32_t currentAppId_ = 0;
  std::string _dataServerUrl;
  Utilities::RpcHandler _rpcHandler;
  LogLevel _logLevel = LogLevel::None;
  LogAction _logDebugAction;
  LogAction _logErrorAction;
};

}  // namespace FenraStudio::FenraTrackingSystem::InstallTracking::Core
