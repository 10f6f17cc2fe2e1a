/*
 * Checks that the cache folder's path is built from the player's data folder, whether that is
 * passed in or taken from the environment.
 */
#include "tracking/core/downloaded_data_file_path.h"

#include "tests/support/scoped_environment.h"

#include <gtest/gtest.h>

namespace {

using FenraStudio::FenraTrackingSystem::InstallTracking::Core::DownloadedDataFilePath;

TEST(DownloadedDataFilePathTest, IsTheCacheFolderUnderTheDataFolderEndingInSlash) {
  EXPECT_EQ(DownloadedDataFilePath("/home/p/.local/share/tallyquest"),
            "/home/p/.local/share/tallyquest/FenraSharedServer/AppInstallTracking/");
  // A slash already at the end of the data folder is not doubled.
  EXPECT_EQ(DownloadedDataFilePath("/data/"), "/data/FenraSharedServer/AppInstallTracking/");
}

TEST(DownloadedDataFilePathTest, FollowsThePlayersDataFolder) {
  TestSupport::ScopedEnvironment environment;
  environment.Set("TALLYQUEST_DATA_DIR", "/srv/players/7");
  EXPECT_EQ(DownloadedDataFilePath(), "/srv/players/7/FenraSharedServer/AppInstallTracking/");
}

}  // namespace
