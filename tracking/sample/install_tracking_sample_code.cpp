/*
 * Drives the sample from guest login to reward popup. StartRoutine subscribes to the layout's
 * events, logs in, builds the tracker and then has the layout switch its first toggle on. From
 * there each event starts a handler as a task of this component, and the handlers share the one
 * tracker, which they test with HasTracker first. The tracker gets at its saved state through the
 * static accessors, which go to TrackingPrefsHelper, and at the login through CurrentSession.
 */
#include "tracking/sample/install_tracking_sample_code.h"

#include "engine/log.h"
#include "tracking/json_extensions.h"
#include "tracking/sample/busy_indicator_overlay_controller.h"
#include "tracking/sample/information_popup_controller.h"
#include "tracking/sample/install_track_button_controller.h"
#include "tracking/sample/main_layout_controller.h"
#include "tracking/sample/remote_config_dummy.h"
#include "tracking/sample/tracker_app_toggle_controller.h"
#include "tracking/sample/ui_manager.h"
#include "tracking/server/tracking_prefs_helper.h"
#include "tracking/server/tracking_server_manager.h"

#include <fmt/format.h>

#include <utility>

namespace FenraStudio::FenraTrackingSystem::Sample {

namespace {

using InstallTracking::Core::ApproveInstallRewardsSaveData;
using Server::PrefsStringKey;
using Server::TrackingPrefsHelper;
using Server::TrackingServerManager;

// Looks the server manager up at each call instead of keeping a pointer to it. A missing manager
// comes back as an error result, so the caller handles it like any other failed session.
Engine::Task<InstallTracking::Utilities::SessionResult> CurrentSession() {
  TrackingServerManager* server = TrackingServerManager::Instance();
  if (server == nullptr) {
    Platform::GameServer::ApiError missing;
    missing.message = "there is no tracking server manager";
    co_return missing;
  }
  InstallTracking::Utilities::SessionResult session = co_await server->GetSessionAsync(false);
  co_return session;
}

// Null when either the UI manager or its layout is not there, so callers test the result.
MainLayoutController* Layout() {
  const UIManager* ui = UIManager::Instance();
  return ui != nullptr ? ui->MainLayoutController() : nullptr;
}

}  // namespace

void InstallTrackingSampleCode::Start() {
  started_ = true;
  StartTask(StartRoutine());
}

// Before Start there are no tasks either, which would look like finished work; the flag tells the
// two cases apart. After Start the task count alone decides.
bool InstallTrackingSampleCode::Working() { return !started_ || Tasks().Count() > 0; }

Engine::Task<void> InstallTrackingSampleCode::StartRoutine() {
  constexpr const char* kOperation = "Start";
  if (UIManager* ui = UIManager::Instance()) ui->Init();
  // Subscribed before the login: a tap that arrives during it reaches its handler, which then
  // stops at HasTracker with a warning. The handlers are coroutines, so the callbacks hand them to
  // StartTask instead of waiting.
  subscriptions_.push_back(MainLayoutController::AppInstallationTrackButtonTapped.Subscribe(
      [this](InstallTrackButtonController* button) { StartTask(OnAppInstallationTrackButtonTapped(button)); }));
  subscriptions_.push_back(MainLayoutController::TrackerAppToggleToggled.Subscribe(
      [this](TrackerAppToggleController* toggle, bool on) { StartTask(OnTrackerAppToggleToggled(toggle, on)); }));
  subscriptions_.push_back(MainLayoutController::RegisterAppInstallButtonTapped.Subscribe(
      [this] { StartTask(OnRegisterAppInstallButtonTapped()); }));
  subscriptions_.push_back(MainLayoutController::HandleTrackedAppInstallationRewardButton.Subscribe(
      [this] { StartTask(OnHandleTrackedAppInstallationRewardButtonTapped()); }));
  // The early exits below have to hide the overlay again, or the screens stay covered after a
  // failed start.
  BusyOverlayVisible(true);

  TrackingServerManager* server = TrackingServerManager::Instance();
  if (server == nullptr) {
    Engine::Log::Operation(Engine::LogLevel::Error, kOperation, "there is no tracking server manager");
    BusyOverlayVisible(false);
    co_return;
  }
  const InstallTracking::Utilities::SessionResult login = co_await server->AuthenticateAsGuestAsync(true);
  if (!login.Ok()) {
    Engine::Log::Operation(Engine::LogLevel::Error, kOperation,
                           InstallTracking::Utilities::RpcHandler::ErrorText(login.Error()));
    BusyOverlayVisible(false);
    co_return;
  }
  Engine::Log::Info("Authenticated!");

  // No data-server address: the tracker's default, from the settings.
  _installTracker = std::make_unique<InstallTracking::Core::InstallTracker>(
      kFirstAppId, server->Client(), [] { return CurrentSession(); }, std::string(),
      InstallTracking::Core::LogLevel::All, [](const std::string& line) { Engine::Log::Info("{}", line); },
      [](const std::string& line) { Engine::Log::Error("{}", line); });
  // Switching the first toggle on fetches its list, and that hides the overlay.
  if (MainLayoutController* layout = Layout()) {
    // Needs the tracker in place: the toggle's event leads to OnTrackerAppToggleToggled, which
    // would otherwise do nothing but log.
    layout->Init();
  } else {
    Engine::Log::Operation(Engine::LogLevel::Error, kOperation, "there is no main layout");
    BusyOverlayVisible(false);
  }
}

Engine::Task<void> InstallTrackingSampleCode::OnTrackerAppToggleToggled(TrackerAppToggleController* toggle, bool on) {
  constexpr const char* kOperation = "OnTrackerAppToggleToggled";
  // A toggle going off changes nothing; the tracker keeps acting as the app last switched on.
  if (!on || toggle == nullptr) co_return;
  if (!HasTracker(kOperation)) co_return;
  MainLayoutController* layout = Layout();
  // Cleared before the fetch, so the former app's buttons do not remain during it, nor after a
  // fetch that brings no list.
  if (layout != nullptr) layout->ClearInstallTrackButtonContainer();
  _installTracker->CurrentAppId(toggle->TrackerAppId);
  BusyOverlayVisible(true);
  auto apps = co_await _installTracker->GetRecommendedAppsAsync(SYSTEM_LANGUAGE, &GetInstalledAppsVersion,
                                                                &SetInstalledAppsVersion);
  // No value counts as a failure and is logged. An empty list is an ordinary answer: the container
  // simply stays cleared.
  if (!apps.has_value()) {
    Engine::Log::Operation(Engine::LogLevel::Error, kOperation, "no list of recommended apps");
  } else if (!apps->empty()) {
    // The layout may have gone while the list was fetched.
    layout = Layout();
    if (layout != nullptr) layout->FillInstallTrackButtonContainer(*apps);
  }
  BusyOverlayVisible(false);
}

Engine::Task<void> InstallTrackingSampleCode::OnAppInstallationTrackButtonTapped(InstallTrackButtonController* button) {
  constexpr const char* kOperation = "OnAppInstallationTrackButtonTapped";
  if (button == nullptr || !HasTracker(kOperation)) co_return;
  // Copied before the wait, because switching toggles meanwhile destroys the buttons and this
  // pointer must not be read afterwards.
  const std::int32_t trackedApp = button->TrackedApp;
  BusyOverlayVisible(true);
  const auto result = co_await _installTracker->RegisterAppInstallTrackingAsync(
      trackedApp, &GetApproveInstallRewardsSaveData, &SetApproveInstallRewardsSaveData);
  BusyOverlayVisible(false);
  Engine::Log::Info("{}", JsonExtensions::ToJson(result));
}

Engine::Task<void> InstallTrackingSampleCode::OnRegisterAppInstallButtonTapped() {
  if (!HasTracker("OnRegisterAppInstallButtonTapped")) co_return;
  BusyOverlayVisible(true);
  const auto result = co_await _installTracker->RegisterAppInstallAsync();
  BusyOverlayVisible(false);
  Engine::Log::Info("{}", JsonExtensions::ToJson(result));
}

Engine::Task<void> InstallTrackingSampleCode::OnHandleTrackedAppInstallationRewardButtonTapped() {
  if (!HasTracker("OnHandleTrackedAppInstallationRewardButtonTapped")) co_return;
  const auto rewards = co_await _installTracker->HandleTrackedAppsInstallationRewardsAsync(
      &GetApproveInstallRewardsSaveData, &SetApproveInstallRewardsSaveData);
  // No value ends the handler without a popup. An empty list would pass this test and show the
  // heading alone.
  if (!rewards.has_value()) co_return;
  for (const auto& info : *rewards) Engine::Log::Info("<color=#ffa000>Rewarded App Install: {}</color>", info.AppId());
  const std::string message = RewardMessage(*rewards);
  const UIManager* ui = UIManager::Instance();
  if (InformationPopupController* popup = ui != nullptr ? ui->InformationPopupController() : nullptr) {
    popup->Show(message, "OK");
  }
}

// Asks the tracker for each app's reward key and looks the value up under it. For a single app 20
// whose key gives 50, the heading and its blank line are followed by "AppId: 20, Reward: 50". The
// null test lets this public method be called before the login has succeeded.
std::string InstallTrackingSampleCode::RewardMessage(
    const std::vector<InstallTracking::Core::TrackedAppUnapprovedRewardInfo>& rewards) const {
  std::string message = "Earned rewards:\n\n";
  for (const auto& info : rewards) {
    const std::string key = _installTracker != nullptr
                                ? _installTracker->GenerateRemoteConfigRewardParameter(info.AppId(), SYSTEM_LANGUAGE)
                                : std::string();
    message += fmt::format("AppId: {}, Reward: {}\n", info.AppId(), RemoteConfigDummy::RewardOrDefault(key));
  }
  return message;
}

// The stored text is wrapped as it is, so even an empty one counts as a value, unlike in
// GetApproveInstallRewardsSaveData.
std::optional<std::string> InstallTrackingSampleCode::GetInstalledAppsVersion() {
  return TrackingPrefsHelper::GetString(PrefsStringKey::InstalledAppsVersion);
}

void InstallTrackingSampleCode::SetInstalledAppsVersion(const std::string& text) {
  TrackingPrefsHelper::SetString(PrefsStringKey::InstalledAppsVersion, text);
  TrackingPrefsHelper::Save();
}

// None stands for two cases, nothing saved and a text that FromJson cannot turn into the record,
// and the caller cannot tell them apart.
std::optional<ApproveInstallRewardsSaveData> InstallTrackingSampleCode::GetApproveInstallRewardsSaveData() {
  const std::string text = TrackingPrefsHelper::GetString(PrefsStringKey::AppInstallTrackingControlState);
  if (text.empty()) return std::nullopt;
  return JsonExtensions::FromJson<ApproveInstallRewardsSaveData>(text);
}

// The record's JSON keys are the saved format. After a key is renamed, FromJson ignores the old
// one in existing saves and leaves that member at its default.
void InstallTrackingSampleCode::SetApproveInstallRewardsSaveData(const ApproveInstallRewardsSaveData& data) {
  TrackingPrefsHelper::SetString(PrefsStringKey::AppInstallTrackingControlState, JsonExtensions::ToJson(data));
  TrackingPrefsHelper::Save();
}

// Nothing here clears or replaces the tracker once it is set, so a check made before a co_await
// still holds after it.
bool InstallTrackingSampleCode::HasTracker(const char* operation) const {
  if (_installTracker != nullptr) return true;
  Engine::Log::Operation(Engine::LogLevel::Warning, operation,
                         "there is no install tracker: the guest login has not succeeded");
  return false;
}

// Does nothing without a UI manager or an overlay, so handlers can call it after a wait without
// checking that the UI is still there.
void InstallTrackingSampleCode::BusyOverlayVisible(bool visible) const {
  const UIManager* ui = UIManager::Instance();
  if (BusyIndicatorOverlayController* overlay = ui != nullptr ? ui->BusyIndicatorOverlayController() : nullptr) {
    overlay->IsVisible(visible);
  }
}

}  // namespace FenraStudio::FenraTrackingSystem::Sample
