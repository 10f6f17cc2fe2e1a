/*
 * Builds the cache folder's path as text ending in "/", so a file name can be appended directly.
 */
#include "tracking/core/downloaded_data_file_path.h"

#include "engine/data_directory.h"

namespace FenraStudio::FenraTrackingSystem::InstallTracking::Core {

std::string DownloadedDataFilePath(const std::filesystem::path& dataFolder) {
  std::string path = dataFolder.string();
  // Adds the separator only where it is absent: /data and /data/ both give
  // /data/FenraSharedServer/AppInstallTracking/. An empty folder gives a relative path.
  if (!path.empty() && path.back() != '/') path += '/';
  return path + "FenraSharedServer/AppInstallTracking/";
}

std::string DownloadedDataFilePath() { return DownloadedDataFilePath(Engine::ResolveDataDirectory()); }

}  // namespace FenraStudio::FenraTrackingSystem::InstallTracking::Core
