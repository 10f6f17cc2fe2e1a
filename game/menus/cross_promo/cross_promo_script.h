#pragma once

#include "engine/component.h"
#include "engine/object.h"
#include "engine/task.h"

namespace Engine {
class Node;
class VideoPlayer;
namespace UI {
class RawImage;
class Text;
}  // namespace UI
}  // namespace Engine

namespace Fenra::CrossPromo {

// The cross-promotion panel: each time it is enabled it shows the controller's next entry (its
// name, its video from the local file, a button to its store page), or nothing while there is no
// list. A video that is missing or cannot be prepared leaves the name and the labels without a
// picture; the panel keeps checking every 0.1 s of scaled time while it stays enabled.
class CrossPromoScript final : public Engine::Component {
 public:
  // The period of the checks whether the video is prepared, in scaled seconds.
  static constexpr double kPrepareCheckSeconds = 0.1;
  static constexpr const char* kPlayText = "PLAY";
  static constexpr const char* kTitleText = "TITLE";

  // Prefab set-up: the panel's visible body (shown only while it presents an entry), the picture,
  // the player and the labels.
  Engine::WeakRef<Engine::Node> bg;
  Engine::WeakRef<Engine::UI::RawImage> rawImage;
  Engine::WeakRef<Engine::VideoPlayer> videoPlayer;
  Engine::WeakRef<Engine::UI::Text> titleText;
  Engine::WeakRef<Engine::UI::Text> nameText;
  Engine::WeakRef<Engine::UI::Text> buttonPlayText;

  // The entry on show.
  int showIndex = 0;

  // The panel's button: opens the device store's page of the entry on show, when its package id is
  // a package name (otherwise logged, nothing opens).
  void ButtonDownload();
  void SetButtonPlayText();
  // Shows the entry on show and plays its video once the player is prepared.
  Engine::Task<void> _PlayVideo();

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace Fenra::CrossPromo
