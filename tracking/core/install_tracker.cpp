/*
 * Registers installs with the game server, collects install rewards, and picks and caches the apps
 * to recommend. A successful tracking registration marks the save data, and that mark lets a later
 * reward run ask the server, get approval and write the save data back through the host's
 * callbacks. The recommendation path compares a local and a remote version, takes the list from
 * the cache or the data server, leaves out installed apps and caches icons and videos. The
 * coroutines use the tracker after they suspend, so it must outlive them.
 */
#include "tracking/core/install_tracker.h"

#include "engine/log.h"
#include "engine/settings.h"
#include "platform/url_policy.h"
#include "tracking/core/downloaded_data_file_path.h"
#include "tracking/json_extensions.h"
#include "tracking/sample/busy_indicator_overlay_controller.h"
#include "tracking/sample/ui_manager.h"
#include "tracking/utilities/download_helper.h"
#include "tracking/utilities/file_operation_helper.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <unordered_set>
#include <utility>

namespace FenraStudio::FenraTrackingSystem::InstallTracking::Core {
namespace {

using Utilities::DownloadHelper;
using Utilities::FileOperationHelper;
using Utilities::RpcHandler;
using Bytes = std::vector<std::uint8_t>;

// Part of the generated file names and reward keys, so a change to it would leave cached files
// unused and ask the data server for other names.
constexpr int kPlatformNumber = static_cast<int>(AppPlatformType::Android);
constexpr std::string_view kSaveDataTypeName =
    "FenraStudio::FenraTrackingSystem::InstallTracking::Core::ApproveInstallRewardsSaveData";
constexpr std::string_view kNoRecord = "the answer holds no record";

std::string Failure(std::string_view operation, std::string_view error) {
  return fmt::format("{}() --> {}", operation, error);
}

std::string TextOf(const Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

// A version text read from JSON; text that is empty or does not parse has no version.
VersionInfo ReadVersion(const std::optional<std::string>& text) {
  if (!text.has_value() || text->empty()) return {};
  return JsonExtensions::FromJson<VersionInfo>(*text).value_or(VersionInfo{});
}

// The host of an address that may carry a port: "[::1]:80" → "::1", "127.0.0.1:8080" → "127.0.0.1".
std::string_view HostWithoutPort(std::string_view host) {
  if (!host.empty() && host.front() == '[') {
    const auto end = host.find(']');
    // In "[::1]:80" the closing bracket is at index 4, so the view takes 3 characters from index
    // 1.
    return end == std::string_view::npos ? host : host.substr(1, end - 1);
  }
  const auto colon = host.find(':');
  // Only a single colon marks a port: a bare IPv6 address such as ::1 has more than one and is
  // returned whole.
  if (colon != std::string_view::npos && host.find(':', colon + 1) == std::string_view::npos) {
    return host.substr(0, colon);
  }
  return host;
}

// The extension of the URL's last path segment, with its dot: 1 to 8 letters or digits, else "".
std::string ExtensionOf(std::string_view url) {
  // The query and fragment are cut off first, so "a/icon.png?v=1.2" gives ".png" and not ".2".
  const auto end = url.find_first_of("?#");
  std::string_view path = url.substr(0, end);
  const auto slash = path.find_last_of("/\\");
  const std::string_view segment = slash == std::string_view::npos ? path : path.substr(slash + 1);
  const auto dot = segment.rfind('.');
  // A dot at the start of the segment does not begin an extension, so the name ".png" gives none.
  if (dot == std::string_view::npos || dot == 0) return {};
  const std::string_view extension = segment.substr(dot + 1);
  if (extension.empty() || extension.size() > 8) return {};
  const bool plain = std::all_of(extension.begin(), extension.end(),
                                 [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
  return plain ? "." + std::string(extension) : std::string();
}

}  // namespace

std::string InstallTracker::DEFAULT_DATA_SERVER_URL() {
  const std::string host = Engine::Settings::Current().GetString("trackingDataServerHost");
  const bool loopback = Platform::UrlPolicy::IsLoopbackHost(HostWithoutPort(host));
  return fmt::format("{}://{}/cross/json/", loopback ? "http" : "https", host);
}

// Delegates with LogLevel::None; the chain ends at the constructor that takes all the settings.
InstallTracker::InstallTracker(std::int32_t currentAppId, Platform::GameServer::Client* client,
                               Utilities::SessionProvider sessionProvider, std::string dataServerUrl)
    : InstallTracker(currentAppId, client, std::move(sessionProvider), std::move(dataServerUrl), LogLevel::None) {}

// The two empty actions make LogDebug and LogError fall back to the engine's log.
InstallTracker::InstallTracker(std::int32_t currentAppId, Platform::GameServer::Client* client,
                               Utilities::SessionProvider sessionProvider, std::string dataServerUrl,
                               LogLevel logLevel)
    : InstallTracker(currentAppId, client, std::move(sessionProvider), std::move(dataServerUrl), logLevel, {}, {}) {}

InstallTracker::InstallTracker(std::int32_t currentAppId, Platform::GameServer::Client* client,
                               Utilities::SessionProvider sessionProvider, std::string dataServerUrl,
                               LogLevel logLevel, LogAction logDebugAction, LogAction logErrorAction)
    : currentAppId_(currentAppId),
      _dataServerUrl(std::move(dataServerUrl)),
      _rpcHandler(client, std::move(sessionProvider)),
      _logLevel(logLevel),
      _logDebugAction(std::move(logDebugAction)),
      _logErrorAction(std::move(logErrorAction)) {}

std::string InstallTracker::DataServerUrl() const {
  // An empty address is resolved at each use and not in the constructor, so the host setting is
  // read when a request is made.
  return _dataServerUrl.empty() ? DEFAULT_DATA_SERVER_URL() : _dataServerUrl;
}

std::string InstallTracker::DownloadedDataFilePath() { return Core::DownloadedDataFilePath(); }

void InstallTracker::LogDebug(const std::string& message) const {
  // The level gates both routes: a message filtered out here reaches neither the host's action nor
  // the engine's log.
  if (!CanLogDebug()) return;
  if (_logDebugAction) {
    _logDebugAction(message);
  } else {
    // The message is an argument and not the format, so braces in it are printed as they are.
    Engine::Log::Info("{}", message);
  }
}

void InstallTracker::LogError(const std::string& message) const {
  if (!CanLogError()) return;
  if (_logErrorAction) {
    _logErrorAction(message);
  } else {
    Engine::Log::Error("{}", message);
  }
}

// ---- Names ----

std::string InstallTracker::GenerateJsonFileName(std::string_view fileNamePrefix, std::string_view infix,
                                                 std::int32_t language) const {
  // The name carries the current app's id, while GenerateFileName carries the tracked app's.
  // Prefix p, infix i, app 7 and language 2 give p_i_7_platform_N_lng_2.json, N being
  // kPlatformNumber.
  return fmt::format("{}_{}_{}_platform_{}_lng_{}.json", fileNamePrefix, infix, currentAppId_, kPlatformNumber,
                     language);
}

std::string InstallTracker::GenerateFileName(std::string_view fileNamePrefix, std::int32_t trackedAppId,
                                             std::int32_t language, std::string_view fileUrl) const {
  // Of the URL only the short, plain extension enters the local name; the rest of the server's
  // text stays out of it.
  return fmt::format("{}_{}_{}_platform_{}_lng_{}{}", fileNamePrefix, TRACKED_APP_INFIX, trackedAppId,
                     kPlatformNumber, language, ExtensionOf(fileUrl));
}

std::string InstallTracker::GenerateRemoteConfigRewardParameter(std::int32_t trackedAppId,
                                                                std::int32_t language) const {
  // App 12 in language 3 gives inst_rwrd_app_12_plt_N_lng_3, N being kPlatformNumber.
  return fmt::format("inst_rwrd_app_{}_plt_{}_lng_{}", trackedAppId, kPlatformNumber, language);
}

bool InstallTracker::IsFetchableName(std::string_view name) {
  // The name is appended to a data server address and must stay relative to it: a leading slash
  // could restart the path, ".." could climb out of it, and ":" could begin a scheme.
  if (name.empty() || name.front() == '/' || name.front() == '\\') return false;
  if (name.find("..") != std::string_view::npos || name.find(':') != std::string_view::npos) return false;
  return std::none_of(name.begin(), name.end(), [](char c) {
    // Without the cast, bytes from 0x80 up would be negative where char is signed and would fall
    // under the 0x20 test.
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7f;
  });
}

std::string InstallTracker::IconPath(const RecommendedApp& app, std::int32_t language) const {
  // The same text CacheAppFiles stores after a download, which is how KeepOwnPaths recognises a
  // path as the tracker's own. An absent URL gives a name with no extension.
  return DownloadedDataFilePath() + GenerateFileName(APP_INSTALL_RECOMMENDATION_APP_ICON_FILE_NAME_PREFIX, app.AppId(),
                                                     language, app.AppIconUrl.value_or(""));
}

std::string InstallTracker::VideoPath(const RecommendedApp& app, std::int32_t language) const {
  return DownloadedDataFilePath() + GenerateFileName(APP_INSTALL_RECOMMENDATION_APP_PROMOTION_VIDEO_FILE_NAME_PREFIX,
                                                     app.AppId(), language, app.AppPromotionVideoUrl.value_or(""));
}

// ---- Registrations ----

template <class Response>
std::optional<Response> InstallTracker::Received(std::string_view operation,
                                                 const Utilities::RpcHandler::Answer<Response>& answer) const {
  // Tells a call that failed from one that answered without a record. Both are logged and both
  // reach the caller as an empty optional, so callers need a single test.
  if (!answer.Ok()) {
    LogError(Failure(operation, RpcHandler::ErrorText(answer.Error())));
    return std::nullopt;
  }
  if (!answer.Value().has_value()) LogError(Failure(operation, kNoRecord));
  return answer.Value();
}

Engine::Task<std::optional<AppInstallTrackingRegistrationResult>> InstallTracker::RegisterAppInstallTrackingAsync(
    std::int32_t trackedAppId, SaveDataGetter approveInstallRewardsSaveDataGetter,
    SaveDataSetter approveInstallRewardsSaveDataSetter) {
  constexpr std::string_view kOperation = "RegisterAppInstallTrackingAsync";
  Engine::Task<RpcHandler::Answer<RpcHandler::RegisterAppInstallTrackingResponse>> call =
      _rpcHandler.RegisterAppInstallTrackingAsync(AppPlatformType(), currentAppId_, trackedAppId);
  const RpcHandler::Answer<RpcHandler::RegisterAppInstallTrackingResponse> answer = co_await std::move(call);
  const auto response = Received(kOperation, answer);
  // Without a usable answer the save data is neither read nor written.
  if (!response.has_value()) co_return std::nullopt;
  const AppInstallTrackingRegistrationResult result = response->Result;
  // Only Registered makes a reward check due; any other result is returned with the save data
  // untouched.
  if (result == AppInstallTrackingRegistrationResult::Registered) {
    std::optional<ApproveInstallRewardsSaveData> saved;
    if (approveInstallRewardsSaveDataGetter) saved = approveInstallRewardsSaveDataGetter();
    // Starts from the saved data so that reward infos already in it survive; with no getter, or
    // nothing saved, it starts from the defaults.
    ApproveInstallRewardsSaveData data = saved.value_or(ApproveInstallRewardsSaveData{});
    // This flag is what lets HandleTrackedAppsInstallationRewardsAsync past its first test in a
    // later run.
    data.ShouldCheckRewardsForInstalls = true;
    if (approveInstallRewardsSaveDataSetter) approveInstallRewardsSaveDataSetter(data);
  }
  co_return result;
}

// Reports the current app's own install, so unlike the tracking registration it takes no tracked
// id and touches no save data.
Engine::Task<std::optional<AppInstallRegistrationResult>> InstallTracker::RegisterAppInstallAsync() {
  constexpr std::string_view kOperation = "RegisterAppInstallAsync";
  Engine::Task<RpcHandler::Answer<RpcHandler::RegisterAppInstallResponse>> call =
      _rpcHandler.RegisterAppInstallAsync(AppPlatformType(), currentAppId_);
  const RpcHandler::Answer<RpcHandler::RegisterAppInstallResponse> answer = co_await std::move(call);
  const auto response = Received(kOperation, answer);
  if (!response.has_value()) co_return std::nullopt;
  co_return response->Result;
}

// ---- Install rewards ----

Engine::Task<std::optional<std::vector<TrackedAppUnapprovedRewardInfo>>>
InstallTracker::HandleTrackedAppsInstallationRewardsAsync(SaveDataGetter approveInstallRewardsSaveDataGetter,
                                                          SaveDataSetter approveInstallRewardsSaveDataSetter) {
  constexpr std::string_view kOperation = "HandleTrackedAppsInstallationRewardsAsync";
  std::optional<ApproveInstallRewardsSaveData> saved;
  if (approveInstallRewardsSaveDataGetter) saved = approveInstallRewardsSaveDataGetter();
  ApproveInstallRewardsSaveData data = saved.value_or(ApproveInstallRewardsSaveData{});
  // With no check due and no infos kept from before, the run ends before the overlay is shown or
  // the server is called.
  if (!data.ShouldCheckRewardsForInstalls && !data.TrackedAppUnapprovedRewardInfos.has_value()) co_return std::nullopt;

  Sample::UIManager* ui = Sample::UIManager::Instance();
  Sample::BusyIndicatorOverlayController* overlay = ui != nullptr ? ui->BusyIndicatorOverlayController() : nullptr;
  // The overlay is a precondition: without it the run stops before any server call, and the save
  // data stays as it was.
  if (overlay == nullptr) {
    // Goes straight to the engine's log, past the tracker's level and the host's action.
    Engine::Log::Error("{}", Failure(kOperation, "there is no busy overlay to show while the rewards are collected"));
    co_return std::nullopt;
  }
  overlay->Show();
  // Each exit from here on has to call finish, or the overlay would stay up. The argument decides
  // whether data goes back to the host; data is captured by reference, so the setter gets its
  // state at the time of the call.
  const auto finish = [&](bool pass) {
    overlay->Hide();
    if (pass && approveInstallRewardsSaveDataSetter) approveInstallRewardsSaveDataSetter(data);
  };

  Engine::Task<RpcHandler::Answer<RpcHandler::GetUnrewardedInstallsResponse>> unrewardedCall =
      _rpcHandler.GetUnrewardedInstallsAsync(AppPlatformType(), currentAppId_);
  RpcHandler::Answer<RpcHandler::GetUnrewardedInstallsResponse> unrewarded = co_await std::move(unrewardedCall);
  if (!unrewarded.Ok()) {
    LogError(fmt::format("{}() --> Error occured while calling HandleTrackedAppInstallationReward rpc in {} state --> {}",
                         kOperation, kSaveDataTypeName, RpcHandler::ErrorText(unrewarded.Error())));
    // A failed call keeps the check due and saves that, so the next run asks again.
    data.ShouldCheckRewardsForInstalls = true;
    finish(true);
    co_return std::nullopt;
  }
  if (!unrewarded.Value().has_value()) {
    LogDebug(Failure(kOperation, "Couldn't recieve rewards data!"));
    // Nothing was learned, so nothing is saved: a check that was due remains due.
    finish(false);
    co_return std::nullopt;
  }
  const auto& reported = unrewarded.Value()->TrackedAppUnapprovedRewardInfos;
  if (!reported.has_value()) {
    LogError(Failure(kOperation, "An error occured at server side!"));
    finish(false);
    co_return std::nullopt;
  }
  if (reported->empty()) {
    LogDebug(Failure(kOperation, "There is no reward data!"));
    // An empty list is not saved either, so the flag and the infos keep the values they had before
    // this run.
    finish(false);
    co_return std::nullopt;
  }

  // Kept for two uses: leaving known apps out of the candidates, and restoring the old state if
  // the approval does not succeed.
  const std::optional<std::vector<TrackedAppUnapprovedRewardInfo>> previous = data.TrackedAppUnapprovedRewardInfos;
  std::vector<TrackedAppUnapprovedRewardInfo> current;
  current.reserve(reported->size());
  // Each info is rebuilt from its id alone, so anything else in the server's record is left
  // behind.
  for (const TrackedAppUnapprovedRewardInfo& info : *reported) current.emplace_back(info.AppId());
  // Each app once, in order of first appearance, leaving out those already kept from before.
  std::unordered_set<std::int32_t> seen;
  if (previous.has_value()) {
    for (const TrackedAppUnapprovedRewardInfo& info : *previous) seen.insert(info.AppId());
  }
  std::vector<TrackedAppUnapprovedRewardInfo> candidates;
  for (const TrackedAppUnapprovedRewardInfo& info : current) {
    // insert reports false for an id already present: with 5 kept from before and 5, 7, 7, 9
    // reported, the candidates are 7 and 9.
    if (seen.insert(info.AppId()).second) candidates.push_back(info);
  }
  // Empties current, so the loop that copies from it has to come first.
  data.TrackedAppUnapprovedRewardInfos = std::move(current);
  // Stays cleared only if the approval succeeds; otherwise the block after the switch sets it
  // again.
  data.ShouldCheckRewardsForInstalls = false;

  // The request names the app and no single rewards, so the list to hand out is settled before it
  // is sent.
  Engine::Task<RpcHandler::Answer<RpcHandler::ApproveInstallRewardsResponse>> approveCall =
      _rpcHandler.ApproveInstallRewardsAsync(AppPlatformType(), currentAppId_);
  RpcHandler::Answer<RpcHandler::ApproveInstallRewardsResponse> approval = co_await std::move(approveCall);
  // Turns true only for Succeeded, so a result that matches no case below also counts as not
  // approved.
  bool approved = false;
  if (!approval.Ok() || !approval.Value().has_value()) {
    const std::string why = approval.Ok() ? std::string(kNoRecord) : RpcHandler::ErrorText(approval.Error());
    LogError(fmt::format("{}() --> Couldn't approve rewards! --> {}", kOperation, why));
  } else {
    switch (approval.Value()->Result) {
      case ApproveInstallRewardsResult::Failed:
        LogError(Failure(kOperation, "Couldn't approve rewards on server side!"));
        break;
      case ApproveInstallRewardsResult::Succeeded:
        approved = true;
        // Nothing is outstanding now. With the flag cleared as well, the next run returns at its
        // first test until a new registration sets the flag.
        data.TrackedAppUnapprovedRewardInfos.reset();
        break;
      case ApproveInstallRewardsResult::NoRewardToApprove:
        LogDebug(Failure(kOperation, "No reward to approve!"));
        break;
    }
  }
  if (!approved) {
    // Nothing is granted before the server has approved it: the server lists these installs
    // again, and the next call checks for them.
    data.TrackedAppUnapprovedRewardInfos = previous;
    data.ShouldCheckRewardsForInstalls = true;
  }
  // Saves on both outcomes: the cleared state after an approval, else the restored one with the
  // check due. This comes before the candidates are returned, so the host has the new state before
  // it can act on them.
  finish(true);
  if (!approved) co_return std::nullopt;
  co_return candidates;
}

// ---- Recommendations ----

void InstallTracker::KeepOwnPaths(RecommendedApp& app, std::int32_t language) const {
  // A stored path is kept only if it equals the one the tracker would build now, so a path from
  // another data folder or language is dropped. Only the text is compared; the file itself is not
  // looked up.
  if (app.AppIconLocalPath.has_value() && *app.AppIconLocalPath != IconPath(app, language)) app.AppIconLocalPath.reset();
  if (app.AppPromotionVideoLocalPath.has_value() && *app.AppPromotionVideoLocalPath != VideoPath(app, language)) {
    app.AppPromotionVideoLocalPath.reset();
  }
}

// Downloads the app's icon, then its video, and records their local paths. A refused name or a
// failed download leaves that path as it was and the work goes on. The pointer leads into the
// caller's list, which must stay alive and unmoved until the task has finished.
Engine::Task<void> InstallTracker::CacheAppFiles(RecommendedApp* app, std::int32_t language) {
  constexpr std::string_view kOperation = "GetRecommendedAppsAsync";
  const std::string folder = DownloadedDataFilePath();

  const std::string iconName = app->AppIconUrl.value_or("");
  if (!IsFetchableName(iconName)) {
    LogError(Failure(kOperation, fmt::format("the icon name of app {} is refused", app->AppId())));
  } else {
    Engine::Task<std::optional<Bytes>> download = DownloadHelper::DownloadDataAsync(DataServerImageUrl() + iconName);
    const std::optional<Bytes> icon = co_await std::move(download);
    if (icon.has_value() && !icon->empty()) {
      const std::string name =
          GenerateFileName(APP_INSTALL_RECOMMENDATION_APP_ICON_FILE_NAME_PREFIX, app->AppId(), language, iconName);
      if (const auto path = FileOperationHelper::CachePath(folder, name)) {
        // The same text as IconPath builds, so KeepOwnPaths accepts it when the cached list is
        // read back.
        app->AppIconLocalPath = folder + name;
        FileOperationHelper::WriteBinaryFile(*path, *icon);
      }
    }
  }

  // Handled apart from the icon, so an app whose icon could not be fetched can still get its
  // video.
  const std::string videoName = app->AppPromotionVideoUrl.value_or("");
  if (!IsFetchableName(videoName)) {
    LogError(Failure(kOperation, fmt::format("the promotion video name of app {} is refused", app->AppId())));
  } else {
    Engine::Task<std::optional<Bytes>> download = DownloadHelper::DownloadDataAsync(DataServerVideoUrl() + videoName);
    const std::optional<Bytes> video = co_await std::move(download);
    if (video.has_value() && !video->empty()) {
      const std::string name = GenerateFileName(APP_INSTALL_RECOMMENDATION_APP_PROMOTION_VIDEO_FILE_NAME_PREFIX,
                                                app->AppId(), language, videoName);
      const auto path = FileOperationHelper::CachePath(folder, name);
      // The video's path is recorded only once its file has been written.
      if (path.has_value() && FileOperationHelper::WriteBinaryFile(*path, *video)) {
        app->AppPromotionVideoLocalPath = folder + name;
      }
    }
  }
  // Set whatever became of the two downloads, since the key depends only on the app's id and the
  // language.
  app->RemoteConfigParameter = GenerateRemoteConfigRewardParameter(app->AppId(), language);
}

// Gives the list from the cache when the versions match, else from the data server. Without apps,
// error holds the reason. versionsDiffer and newVersion are set only after a download and tell
// GetRecommendedAppsAsync to store the list; nothing is written here. The file name is taken by
// value so that it lives in the coroutine's frame across the awaits.
Engine::Task<InstallTracker::UnfilteredApps> InstallTracker::GetRecommendedAppsUnfilteredAsync(std::string fileName,
                                                                                               std::int32_t language) {
  UnfilteredApps result;
  const std::string folder = DownloadedDataFilePath();
  const auto filePath = FileOperationHelper::CachePath(folder, fileName);
  if (!filePath.has_value()) {
    result.error = "the list's file name is refused";
    co_return result;
  }
  const std::string versionName =
      GenerateJsonFileName(APP_INSTALL_RECOMMENDATION_VERSION_FILE_NAME_PREFIX, TRACKER_APP_INFIX, language);

  // The version file has the same name in the cache folder and on the data server.
  const VersionInfo local = ReadVersion(FileOperationHelper::LoadTextFile(folder + versionName));
  Engine::Task<std::optional<Bytes>> versionDownload = DownloadHelper::DownloadDataAsync(DataServerUrl() + versionName);
  const std::optional<Bytes> remoteBytes = co_await std::move(versionDownload);
  VersionInfo remote;
  if (remoteBytes.has_value() && !remoteBytes->empty()) remote = ReadVersion(TextOf(*remoteBytes));

  // An absent or unreadable version on either side is an empty one: it differs from a real
  // version, and two empty ones count as equal. A failed version download with a local version at
  // hand therefore leads on to the list download.
  if (local.Version == remote.Version) {
    const std::optional<std::string> cachedText = FileOperationHelper::LoadTextFile(*filePath);
    std::optional<AppInstallTrackingApps> cached;
    if (cachedText.has_value() && !cachedText->empty()) cached = JsonExtensions::FromJson<AppInstallTrackingApps>(*cachedText);
    if (cached.has_value()) {
      if (cached->RecommendedApps.has_value()) {
        // The cached list carries paths from an earlier run; those that no longer match are
        // dropped before use.
        for (RecommendedApp& app : *cached->RecommendedApps) KeepOwnPaths(app, language);
      }
      result.apps = std::move(cached);
      co_return result;
    }
    // No usable cached list under an unchanged version: fetch it again rather than fail for good.
  }

  Engine::Task<std::optional<Bytes>> listDownload = DownloadHelper::DownloadDataAsync(DataServerUrl() + fileName);
  const std::optional<Bytes> listBytes = co_await std::move(listDownload);
  // An empty body counts as a failed download. Leaving here keeps the cached list and version
  // files as they were.
  if (!listBytes.has_value() || listBytes->empty()) {
    result.error = "Couldn't retrieve recommended apps!";
    co_return result;
  }
  std::optional<AppInstallTrackingApps> downloaded = JsonExtensions::FromJson<AppInstallTrackingApps>(TextOf(*listBytes));
  if (!downloaded.has_value()) {
    result.error = "the recommended apps list is not readable";
    co_return result;
  }
  // Local paths and reward keys are the tracker's own: whatever the server's list says of them goes.
  if (downloaded->RecommendedApps.has_value()) {
    for (RecommendedApp& app : *downloaded->RecommendedApps) {
      app.AppIconLocalPath.reset();
      app.AppPromotionVideoLocalPath.reset();
      app.RemoteConfigParameter.reset();
    }
  }
  result.apps = std::move(downloaded);
  // Also set when the versions were equal but the cached list was unusable, so that the caller
  // stores the fetched one.
  result.versionsDiffer = true;
  result.newVersion = remote;
  co_return result;
}

// Works in three steps: get the whole list, choose the apps that are not installed, then cache
// their files and the list if something may have changed. No value means the list could not be
// had; an empty vector means there is nothing to recommend.
Engine::Task<std::optional<std::vector<RecommendedApp>>> InstallTracker::GetRecommendedAppsAsync(
    std::int32_t language, TextGetter installedAppsSaveDataGetter, TextSetter installedAppsSaveDataSetter) {
  constexpr std::string_view kOperation = "GetRecommendedAppsAsync";
  const std::string listName =
      GenerateJsonFileName(APP_INSTALL_RECOMMENDATION_FILE_NAME_PREFIX, APP_INFIX, language);
  Engine::Task<UnfilteredApps> unfilteredCall = GetRecommendedAppsUnfilteredAsync(listName, language);
  UnfilteredApps unfiltered = co_await std::move(unfilteredCall);
  if (!unfiltered.apps.has_value()) {
    LogError(Failure(kOperation, unfiltered.error));
    co_return std::nullopt;
  }
  // Refers into unfiltered, which lives in the coroutine's frame, so the references stay valid
  // across the awaits below.
  AppInstallTrackingApps& all = *unfiltered.apps;
  // An empty list returns before the installed apps are asked for and before anything is stored.
  if (!all.RecommendedApps.has_value() || all.RecommendedApps->empty()) co_return std::vector<RecommendedApp>();
  std::vector<RecommendedApp>& apps = *all.RecommendedApps;

  std::optional<std::string> savedVersionText;
  if (installedAppsSaveDataGetter) savedVersionText = installedAppsSaveDataGetter();
  const VersionInfo installedVersion = ReadVersion(savedVersionText);

  // Which of the list's apps to recommend, by index into the whole list.
  std::vector<std::size_t> recommended;
  const auto recommendAll = [&] {
    recommended.clear();
    for (std::size_t i = 0; i < apps.size(); ++i) recommended.push_back(i);
  };
  // Set when the server names installed apps; it brings on the caching below even under an
  // unchanged list version.
  bool changed = false;
  Engine::Task<RpcHandler::Answer<RpcHandler::AppInstallDataModel>> installedCall =
      _rpcHandler.GetInstalledAppsAsync(AppPlatformType(), installedVersion.Version);
  RpcHandler::Answer<RpcHandler::AppInstallDataModel> installed = co_await std::move(installedCall);
  // Not knowing what is installed does not end the call: the whole list is recommended, and the
  // reason is logged for debugging only.
  if (!installed.Ok()) {
    LogDebug(Failure(kOperation, RpcHandler::ErrorText(installed.Error())));
    recommendAll();
  } else if (!installed.Value().has_value()) {
    LogDebug(Failure(kOperation, "Couldn't retrieve installed apps!"));
    recommendAll();
  } else {
    const RpcHandler::AppInstallDataModel& model = *installed.Value();
    // An answer without a version leaves the one the host saved earlier in place.
    if (model.Version.has_value() && !model.Version->empty() && installedAppsSaveDataSetter) {
      installedAppsSaveDataSetter(JsonExtensions::ToJson(VersionInfo{model.Version}));
    }
    if (!model.AppIds.empty()) {
      const std::unordered_set<std::int32_t> installedIds(model.AppIds.begin(), model.AppIds.end());
      for (std::size_t i = 0; i < apps.size(); ++i) {
        // With list ids 4, 5, 6 and id 5 installed, recommended holds the indexes 0 and 2.
        if (installedIds.count(apps[i].AppId()) == 0) recommended.push_back(i);
      }
      changed = true;
    } else {
      recommendAll();
    }
  }

  // Copies the chosen apps as they are when it is called, so a call after the caching loop returns
  // them with their new local paths and reward keys.
  const auto pick = [&] {
    std::vector<RecommendedApp> chosen;
    chosen.reserve(recommended.size());
    for (std::size_t i : recommended) chosen.push_back(apps[i]);
    return chosen;
  };
  // An unchanged list with no installed apps reported needs no downloads and no writes; the
  // entries go out as the cache held them.
  if (!unfiltered.versionsDiffer && !changed) co_return pick();

  // One app after the other. The pointers stay valid because apps is not resized while the files
  // are fetched.
  for (std::size_t i : recommended) {
    Engine::Task<void> caching = CacheAppFiles(&apps[i], language);
    co_await std::move(caching);
  }
  // The whole list is cached, so an app installed now and removed later is recommended again; the
  // version follows only once the list it belongs to is in place.
  const std::string folder = DownloadedDataFilePath();
  // Written after the loop so that the stored list includes the paths and keys just filled in.
  const bool listWritten = FileOperationHelper::WriteTextFile(folder + listName, JsonExtensions::ToJson(all));
  // If the list could not be written, the old version file stays, so a later run still sees the
  // versions differ and fetches again. A list that came from the cache has no new version to
  // store.
  if (listWritten && unfiltered.newVersion.has_value()) {
    const std::string versionName =
        GenerateJsonFileName(APP_INSTALL_RECOMMENDATION_VERSION_FILE_NAME_PREFIX, TRACKER_APP_INFIX, language);
    FileOperationHelper::WriteTextFile(folder + versionName, JsonExtensions::ToJson(*unfiltered.newVersion));
  }
  co_return pick();
}

}  // namespace FenraStudio::FenraTrackingSystem::InstallTracking::Core
