/*
 * Gives tracker tests a ready install tracker together with everything it talks to. The
 * constructor starts the data server, redirects the data folder, builds the overlay and UI nodes
 * and then makes the tracker; SetUp reports a server that failed to start. Tests call Recommend or
 * CollectRewards, which wait for the tracker's tasks, and then read the log lines, saved data and
 * version that its callbacks have left in the fixture.
 */
#pragma once

#include "engine/node.h"
#include "tests/support/loopback_file_server.h"
#include "tests/support/scoped_environment.h"
#include "tests/support/temp_directory.h"
#include "tests/tracking/tracking_fixture.h"
#include "tracking/core/install_tracker.h"
#include "tracking/sample/busy_indicator_overlay_controller.h"
#include "tracking/sample/ui_manager.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace TrackingTests {

namespace Core = FenraStudio::FenraTrackingSystem::InstallTracking::Core;
namespace Sample = FenraStudio::FenraTrackingSystem::Sample;

// The tracker of app 10 against the loopback game server and a loopback data server, with the
// cache in a temporary data folder, the sample's busy overlay in the scene, and the host's saved
// data kept here.
class TrackerFixture : public ServerFixture {
 protected:
  // Spelled out for app 10 instead of being built by the tracker, so a change in its naming shows
  // up as a missing file. A tracker made for another app asks for other names.
  static constexpr const char* kListPath = "/cross/json/ait_app_10_platform_10_lng_10.json";
  static constexpr const char* kVersionPath = "/cross/json/version_tracker_app_10_platform_10_lng_10.json";
  static constexpr const char* kListName = "ait_app_10_platform_10_lng_10.json";
  static constexpr const char* kVersionName = "version_tracker_app_10_platform_10_lng_10.json";

  TrackerFixture() {
    // ASSERT cannot be used in a constructor, so the result is kept for SetUp to check.
    filesStarted_ = files_.Start();
    // Set before the tracker is made, so that the cache path leads into the temporary folder and
    // not into the player's real data.
    environment_.Set("TALLYQUEST_DATA_DIR", data_.Path().string());
    Engine::Node* root = host_->CreateNode("UIManager");
    Engine::Node* overlayNode = root->AddChild("BusyIndicatorOverlay");
    overlay_ = overlayNode->AddComponent<Sample::BusyIndicatorOverlayController>();
    overlayNode->SetActive(false);
    ui_ = root->AddComponent<Sample::UIManager>();
    host_.Frame();
    tracker_ = MakeTracker(10);
  }
  ~TrackerFixture() override {
    // Members are destroyed in reverse order, so the line lists and saved data, declared after
    // tracker_, would go before it. Resetting it here ends the tracker while everything its
    // callbacks touch, and the data server, still exist.
    tracker_.reset();
    files_.Stop();
  }

  void SetUp() override {
    ServerFixture::SetUp();
    ASSERT_TRUE(filesStarted_) << "the loopback data server did not start";
  }

  std::string DataServerUrl() const { return files_.BaseUrl() + "/cross/json/"; }
  std::string CacheFolder() const { return Core::InstallTracker::DownloadedDataFilePath(); }

  // The callbacks capture this fixture and the client is passed as a bare pointer, so a tracker
  // made here must not outlive the fixture.
  std::unique_ptr<Core::InstallTracker> MakeTracker(int appId) {
    return std::make_unique<Core::InstallTracker>(
        appId, client_.get(), Sessions(), DataServerUrl(), Core::LogLevel::All,
        [this](const std::string& line) { debugLines_.push_back(line); },
        [this](const std::string& line) { errorLines_.push_back(line); });
  }

  // The getter and setter share saved_, which is empty until the first save; saves_ also counts a
  // save that repeats the same data.
  Core::InstallTracker::SaveDataGetter SaveGetter() {
    return [this] { return saved_; };
  }
  Core::InstallTracker::SaveDataSetter SaveSetter() {
    return [this](const Core::ApproveInstallRewardsSaveData& data) {
      saved_ = data;
      ++saves_;
    };
  }
  Core::InstallTracker::TextGetter VersionGetter() {
    return [this] { return installedVersion_; };
  }
  Core::InstallTracker::TextSetter VersionSetter() {
    return [this](const std::string& text) { installedVersion_ = text; };
  }

  // The version callbacks work on installedVersion_, so a second call in one test sees what the
  // first one stored.
  std::optional<std::vector<Core::RecommendedApp>> Recommend() {
    return Await(tracker_->GetRecommendedAppsAsync(10, VersionGetter(), VersionSetter()));
  }
  std::optional<std::vector<Core::TrackedAppUnapprovedRewardInfo>> CollectRewards() {
    return Await(tracker_->HandleTrackedAppsInstallationRewardsAsync(SaveGetter(), SaveSetter()));
  }

  TestSupport::LoopbackFileServer files_;
  bool filesStarted_ = false;
  TestSupport::TempDirectory data_{"install-tracker"};
  TestSupport::ScopedEnvironment environment_;
  Sample::UIManager* ui_ = nullptr;
  Sample::BusyIndicatorOverlayController* overlay_ = nullptr;
  std::unique_ptr<Core::InstallTracker> tracker_;
  std::vector<std::string> debugLines_;
  std::vector<std::string> errorLines_;
  std::optional<Core::ApproveInstallRewardsSaveData> saved_;
  int saves_ = 0;
  std::optional<std::string> installedVersion_;
};

}  // namespace TrackingTests
