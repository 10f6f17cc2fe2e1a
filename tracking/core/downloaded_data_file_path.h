#pragma once

#include <filesystem>
#include <string>

namespace FenraStudio::FenraTrackingSystem::InstallTracking::Core {

// The cache folder of the install-tracking library, ending in "/": the app's persistent data
// folder followed by "FenraSharedServer/AppInstallTracking/". Every cached file lies directly in it.
std::string DownloadedDataFilePath(const std::filesystem::path& dataFolder);
// The same under the player's data folder (Engine::ResolveDataDirectory).
std::string DownloadedDataFilePath();

}  // namespace FenraStudio::FenraTrackingSystem::InstallTracking::Core
