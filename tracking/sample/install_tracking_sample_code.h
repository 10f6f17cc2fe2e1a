#pragma once

#include "engine/component.h"
#include "engine/event.h"
#include "engine/task.h"
#include "tracking/core/approve_install_rewards_save_data.h"
#include "tracking/core/install_tracker.h"
#include "tracking/core/tracking_types.h"
#include "tracking/sample/remote_config_dummy.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace FenraStudio::FenraTrackingSystem::Sample {

class InstallTrackButtonController;
class TrackerAppToggleController;

// The sample's driver: logs in to the tracking server as a guest, builds the install tracker and
// answers the main layout's controls, acting as the app of the toggle that is on. Until the login
// has succeeded there is no tracker, and the handlers only log that they cannot act.
//
// The two saved values (the installed-apps version and the reward-control state) live under the
// tracking library's keys of TrackingPrefsHelper, flushed after every write.
class InstallTrackingSampleCode final : public Engine::Component {
 public:
  static constexpr std::int32_t DEFAULT_REWARD_VALUE = RemoteConfigDummy::kDefaultRewardValue;
  // English, as the engine numbers the system languages.
  static constexpr std::int32_t SYSTEM_LANGUAGE = 10;
  // The app the tracker starts as.
  static constexpr std::int32_t kFirstAppId = 10;

  InstallTracking::Core::AppPlatformType AppPlatformType() const {
    return InstallTracking::Core::AppPlatformType::Android;
  }

  // Whether the driver is still at work: not started yet, or a handler (the start routine
  // included) has not finished.
  bool Working();

  // The tracker, once the login has succeeded; null before.
  InstallTracking::Core::InstallTracker* InstallTracker() const { return _installTracker.get(); }

  // The handlers of the layout's events, each run as work of this component.
  Engine::Task<void> OnTrackerAppToggleToggled(TrackerAppToggleController* toggle, bool on);
  Engine::Task<void> OnAppInstallationTrackButtonTapped(InstallTrackButtonController* button);
  Engine::Task<void> OnRegisterAppInstallButtonTapped();
  Engine::Task<void> OnHandleTrackedAppInstallationRewardButtonTapped();

  // The save-data accessors handed to the tracker.
  static std::optional<std::string> GetInstalledAppsVersion();
  static void SetInstalledAppsVersion(const std::string& text);
  static std::optional<InstallTracking::Core::ApproveInstallRewardsSaveData> GetApproveInstallRewardsSaveData();
  static void SetApproveInstallRewardsSaveData(const InstallTracking::Core::ApproveInstallRewardsSaveData& data);

  // "Earned rewards:\n\n" and a line "AppId: {id}, Reward: {value}\n" per app, the value of the
  // app's reward key in RemoteConfigDummy (DEFAULT_REWARD_VALUE for 0).
  std::string RewardMessage(const std::vector<InstallTracking::Core::TrackedAppUnapprovedRewardInfo>& rewards) const;

 protected:
  void Start() override;

 private:
  Engine::Task<void> StartRoutine();
  // Whether there is a tracker; logs why the operation does nothing when there is none.
  bool HasTracker(const char* operation) const;
  void BusyOverlayVisible(bool visible) const;

  std::unique_ptr<InstallTracking::Core::InstallTracker> _installTracker;
  bool started_ = false;
  std::vector<Engine::Subscription> subscriptions_;
};

}  // namespace FenraStudio::FenraTrackingSystem::Sample
