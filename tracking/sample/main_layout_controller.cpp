/*
 * Creates the main layout's controls from templates. Awake makes the app toggles and listens to
 * the static events of toggles and install buttons; Init switches the first toggle on and so has
 * to follow Awake. FillInstallTrackButtonContainer adds a button per recommended app to those
 * already there, so the buttons of an earlier list have to be removed with
 * ClearInstallTrackButtonContainer first. Icons and video textures are also kept in lists here,
 * which the next fill releases. A separate action deletes downloaded files.
 */
#include "tracking/sample/main_layout_controller.h"

#include "engine/host.h"
#include "engine/log.h"
#include "engine/node.h"
#include "tracking/core/install_tracker.h"
#include "tracking/sample/app.h"
#include "tracking/sample/information_popup_controller.h"
#include "tracking/sample/install_track_button_controller.h"
#include "tracking/sample/remote_config_dummy.h"
#include "tracking/sample/tracker_app_toggle_controller.h"
#include "tracking/sample/ui_manager.h"
#include "tracking/utilities/file_operation_helper.h"

#include <filesystem>
#include <string>
#include <system_error>
#include <utility>

namespace FenraStudio::FenraTrackingSystem::Sample {

namespace {

void ShowPopup(const std::string& message) {
  const UIManager* ui = UIManager::Instance();
  if (InformationPopupController* popup = ui != nullptr ? ui->InformationPopupController() : nullptr) {
    popup->Show(message, "OK");
  }
}

}  // namespace

void MainLayoutController::Awake() {
  // Both subscriptions come before the container and template check, so the events are heard even
  // when no toggle can be made.
  buttonTapped_ = InstallTrackButtonController::AppInstallationTrackButtonTapped.Subscribe(
      [this](InstallTrackButtonController* button) { OnAppInstallationTrackButtonTapped(button); });
  toggleToggled_ = TrackerAppToggleController::TrackerAppToggleToggled.Subscribe(
      [this](TrackerAppToggleController* toggle, bool on) { OnTrackerAppToggleToggled(toggle, on); });
  Engine::Node* container = _trackerAppToggleContainer.Get();
  if (container == nullptr || !_trackerAppButtonTemplate) return;
  // With None skipped, the five entries give at most four toggles, for the ids 10, 20, 30 and 40
  // in that order. The first one made is the one Init switches on.
  for (const App app : kAllApps) {
    if (app == App::None) continue;
    Engine::Node* copy = _trackerAppButtonTemplate(container);
    auto* toggle = copy != nullptr ? copy->GetComponent<TrackerAppToggleController>() : nullptr;
    if (toggle == nullptr) continue;
    toggle->Init(app);
    _trackerAppToggleControllers.push_back(toggle);
  }
}

void MainLayoutController::Init() {
  if (!_trackerAppToggleControllers.empty()) _trackerAppToggleControllers.front()->IsOn(true);
}

void MainLayoutController::ClearInstallTrackButtonContainer() {
  while (!_installTrackButtonControllers.empty()) {
    InstallTrackButtonController* last = _installTrackButtonControllers.back();
    // Node and list entry go together: the list holds plain pointers, and one left behind would
    // point to a destroyed controller.
    Engine::Destroy(last->GetNode());
    _installTrackButtonControllers.pop_back();
  }
}

void MainLayoutController::FillInstallTrackButtonContainer(
    const std::vector<InstallTracking::Core::RecommendedApp>& apps) {
  // Releases what the previous fill made, even if the check below then stops this one.
  DestroyAppIconData();
  DestroyRenderTextures();
  Engine::Node* container = _installTrackButtonContainer.Get();
  if (container == nullptr || !_installTrackButtonTemplate) return;
  for (const InstallTracking::Core::RecommendedApp& app : apps) {
    // Id 0 is App::None and names no app to show.
    if (app.AppId() == 0) continue;
    Engine::Node* copy = _installTrackButtonTemplate(container);
    auto* button = copy != nullptr ? copy->GetComponent<InstallTrackButtonController>() : nullptr;
    if (button == nullptr) continue;

    std::shared_ptr<Engine::Sprite> icon;
    // A file that gives no bytes, or bytes that do not decode, leaves the icon null. The button is
    // made all the same, and its Init then deactivates the image.
    const auto bytes = InstallTracking::Utilities::FileOperationHelper::LoadBinaryFile(app.AppIconLocalPath.value_or(""));
    if (bytes.has_value() && !bytes->empty()) {
      if (auto texture = GetTexture2DFromRawData(*bytes)) {
        icon = GetSpriteFromTexture(std::move(texture));
        // Listed before the icon is moved into Init; through this copy DestroyAppIconData reaches
        // the texture later.
        _spritesToDestroy.push_back(icon);
      }
    }
    // Made for apps without a video too, as the path is not tested until Init.
    auto target = std::make_shared<Engine::Texture2D>(kVideoTargetSize, kVideoTargetSize);
    _renderTexturesToDestroy.push_back(target);

    const std::int32_t reward = RemoteConfigDummy::RewardOrDefault(app.RemoteConfigParameter.value_or(""));

    // Started as the button's own task and not awaited, so a video that is slow to prepare does
    // not hold up the remaining apps.
    button->StartTask(button->Init(app.AppId(), app.AppDisplayName.value_or(""), reward, std::move(icon),
                                   app.AppPromotionVideoLocalPath, std::move(target)));
    _installTrackButtonControllers.push_back(button);
  }
}

// Sprites are shared, so clearing the list alone would leave a texture alive for as long as
// another holder keeps its sprite.
void MainLayoutController::DestroyAppIconData() {
  // An icon goes with its texture, also from an image that still shows it.
  for (const auto& sprite : _spritesToDestroy) sprite->texture.reset();
  _spritesToDestroy.clear();
}

// Gives up this list's share only; unlike an icon's texture, one still held elsewhere lives on.
void MainLayoutController::DestroyRenderTextures() { _renderTexturesToDestroy.clear(); }

std::shared_ptr<Engine::Texture2D> MainLayoutController::GetTexture2DFromRawData(std::span<const std::uint8_t> bytes) {
  auto texture = std::make_shared<Engine::Texture2D>(1, 1);
  // Bytes that cannot be loaded give null, which the caller takes as having no icon.
  if (!texture->LoadImage(bytes)) return nullptr;
  return texture;
}

std::shared_ptr<Engine::Sprite> MainLayoutController::GetSpriteFromTexture(std::shared_ptr<Engine::Texture2D> texture) {
  auto sprite = std::make_shared<Engine::Sprite>();
  sprite->texture = std::move(texture);
  sprite->pivotX = 0.5f;
  sprite->pivotY = 0.5f;
  return sprite;
}

// Deletes the files directly in the download folder, leaves subfolders alone and stops at the
// first failure without restoring anything. If the second of three files fails, the first is gone,
// the third stays and the popup reports failure.
void MainLayoutController::OnDeleteAllFilesInThePersistentDataPathFolder() {
  constexpr const char* kOperation = "OnDeleteAllFilesInThePersistentDataPathFolder";
  namespace fs = std::filesystem;
  const fs::path folder = InstallTracking::Core::InstallTracker::DownloadedDataFilePath();
  std::error_code error;
  std::string failure;
  // With the error code, a folder that cannot be opened, or does not exist, leads to the failure
  // popup instead of an exception.
  fs::directory_iterator entries(folder, error);
  if (error) {
    failure = "cannot list " + folder.string() + ": " + error.message();
  } else {
    for (const fs::directory_entry& entry : entries) {
      std::error_code kind;
      // If the kind cannot be determined this is false, so the removal is tried.
      if (entry.is_directory(kind)) continue;
      std::error_code removed;
      // A file that is already gone makes remove return false without an error. That counts as a
      // failure too, and the message then carries no reason.
      if (!fs::remove(entry.path(), removed) || removed) {
        failure = "cannot delete " + entry.path().string() + (removed ? ": " + removed.message() : "");
        break;
      }
    }
  }
  if (!failure.empty()) {
    Engine::Log::Operation(Engine::LogLevel::Error, kOperation, failure);
    ShowPopup("Couldn't delete files!");
    return;
  }
  ShowPopup("Successfully deleted!");
}

}  // namespace FenraStudio::FenraTrackingSystem::Sample
