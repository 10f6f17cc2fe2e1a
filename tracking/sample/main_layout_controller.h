#pragma once

#include "engine/event.h"
#include "engine/object.h"
#include "engine/texture.h"
#include "tracking/core/recommended_app.h"
#include "tracking/sample/ui_base.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

namespace Engine {
class Node;
}

namespace FenraStudio::FenraTrackingSystem::Sample {

class InstallTrackButtonController;
class TrackerAppToggleController;

// The sample's main screen: one toggle per app the sample can act as (made when the layout wakes,
// in the order of the apps' ids), the recommended-app buttons of the current app, and the
// register-install, reward and delete-cached-files buttons. It keeps no tracking state: taps go
// out through its static events, which a raise without subscribers leaves unheard.
class MainLayoutController final : public UIBase {
 public:
  // Makes a fresh copy of a template under the parent and returns the copy's object.
  using Template = std::function<Engine::Node*(Engine::Node* parent)>;

  static inline Engine::Event<TrackerAppToggleController*, bool> TrackerAppToggleToggled;
  static inline Engine::Event<InstallTrackButtonController*> AppInstallationTrackButtonTapped;
  static inline Engine::Event<> RegisterAppInstallButtonTapped;
  static inline Engine::Event<> HandleTrackedAppInstallationRewardButton;

  // The side of a recommended-app button's video render target.
  static constexpr int kVideoTargetSize = 64;

  // Scene values: the app toggle's template (a TrackerAppToggleController on a toggle, switched
  // off), the recommended-app button's template (an InstallTrackButtonController), and the parents
  // of their copies (the toggles' one with a toggle group).
  Template _trackerAppButtonTemplate;
  Template _installTrackButtonTemplate;
  Engine::WeakRef<Engine::Node> _trackerAppToggleContainer;
  Engine::WeakRef<Engine::Node> _installTrackButtonContainer;
  // What the scene bound to the layout's buttons: kept as long as the layout.
  std::vector<Engine::Subscription> _sceneBindings;

  // Switches the first app toggle on.
  void Init();
  void Show() { IsVisible(true); }
  void Hide() { IsVisible(false); }

  // Destroys the recommended-app buttons, the last one first.
  void ClearInstallTrackButtonContainer();
  // Drops the previous icons and video targets, then adds a button per app with an id other
  // than 0, in list order.
  void FillInstallTrackButtonContainer(const std::vector<InstallTracking::Core::RecommendedApp>& apps);
  void DestroyAppIconData();
  void DestroyRenderTextures();

  // A texture of the image's size with the decoded bytes; none (logged) when they do not decode.
  static std::shared_ptr<Engine::Texture2D> GetTexture2DFromRawData(std::span<const std::uint8_t> bytes);
  // A sprite over the whole texture, pivot at its centre.
  static std::shared_ptr<Engine::Sprite> GetSpriteFromTexture(std::shared_ptr<Engine::Texture2D> texture);

  void OnTrackerAppToggleToggled(TrackerAppToggleController* toggle, bool on) { TrackerAppToggleToggled.Raise(toggle, on); }
  void OnAppInstallationTrackButtonTapped(InstallTrackButtonController* button) {
    AppInstallationTrackButtonTapped.Raise(button);
  }
  void OnRegisterAppInstallButtonTapped() { RegisterAppInstallButtonTapped.Raise(); }
  void OnHandleTrackedAppInstallationRewardButton() { HandleTrackedAppInstallationRewardButton.Raise(); }
  // Deletes the files directly in the tracker's cache folder and says in the popup whether that
  // went well.
  void OnDeleteAllFilesInThePersistentDataPathFolder();

  const std::vector<TrackerAppToggleController*>& TrackerAppToggleControllers() const {
    return _trackerAppToggleControllers;
  }
  const std::vector<InstallTrackButtonController*>& InstallTrackButtonControllers() const {
    return _installTrackButtonControllers;
  }
  const std::vector<std::shared_ptr<Engine::Sprite>>& SpritesToDestroy() const { return _spritesToDestroy; }
  const std::vector<std::shared_ptr<Engine::Texture2D>>& RenderTexturesToDestroy() const {
    return _renderTexturesToDestroy;
  }

 protected:
  // Listens to the per-item events and makes the app toggles.
  void Awake() override;

 private:
  std::vector<TrackerAppToggleController*> _trackerAppToggleControllers;
  std::vector<InstallTrackButtonController*> _installTrackButtonControllers;
  std::vector<std::shared_ptr<Engine::Sprite>> _spritesToDestroy;
  std::vector<std::shared_ptr<Engine::Texture2D>> _renderTexturesToDestroy;
  Engine::Subscription toggleToggled_;
  Engine::Subscription buttonTapped_;
};

}  // namespace FenraStudio::FenraTrackingSystem::Sample
