#pragma once

#include "engine/completion_source.h"
#include "engine/component.h"
#include "engine/event.h"
#include "engine/object.h"
#include "engine/task.h"
#include "engine/texture.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace Engine {
class VideoPlayer;
namespace UI {
class Image;
class RawImage;
class Text;
}  // namespace UI
}  // namespace Engine

namespace FenraStudio::FenraTrackingSystem::Sample {

class Button;

// One recommended app of the main layout: its name and reward, its icon and its promotion video.
// A click on the button of its own object raises AppInstallationTrackButtonTapped.
class InstallTrackButtonController final : public Engine::Component {
 public:
  // Raised with the controller at a click of any recommended-app button.
  static inline Engine::Event<InstallTrackButtonController*> AppInstallationTrackButtonTapped;

  // Scene values.
  Engine::WeakRef<Engine::UI::Text> _buttonText;
  Engine::WeakRef<Engine::UI::Image> _appIconImage;
  Engine::WeakRef<Engine::UI::RawImage> _videoRawImage;
  Engine::WeakRef<Engine::VideoPlayer> _videoPlayer;

  std::int32_t TrackedApp = 0;

  // Shows "{displayName} - Reward: {reward}" and the icon (none: no icon); with a video path, the
  // player renders the video into the render target, which the raw image shows, and plays it once
  // it is prepared. Completes then; a video that never gets prepared keeps it waiting, which
  // harms nothing (the button works meanwhile). Started as work of this component.
  Engine::Task<void> Init(std::int32_t appId, std::string displayName, std::int32_t reward,
                          std::shared_ptr<Engine::Sprite> icon, std::optional<std::string> videoPath,
                          std::shared_ptr<Engine::Texture2D> renderTarget);

  void OnPrepareCompleted(Engine::VideoPlayer* player);
  void OnAppInstallationTrackButtonTapped() { AppInstallationTrackButtonTapped.Raise(this); }

 protected:
  void Awake() override;

 private:
  std::optional<Engine::CompletionSource<Engine::VideoPlayer*>> _tcs;
  Engine::Subscription clicked_;
  Engine::Subscription prepareCompleted_;
};

}  // namespace FenraStudio::FenraTrackingSystem::Sample
