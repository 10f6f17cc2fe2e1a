#pragma once

#include "engine/component.h"
#include "engine/task.h"

namespace Fenra {

// The canvas that covers start-up. Show completes at once; Hide deactivates the canvas's own node.
class SplashCanvas : public Engine::Component {
 public:
  ~SplashCanvas() override;
  static SplashCanvas* Instance();

  // Starts the show animations without waiting for them; the node is active from the scene.
  Engine::Task<void> Show();
  // Plays the hide animations in turn, waits for them, then deactivates the canvas.
  Engine::Task<void> Hide();

 protected:
  void Awake() override;
  void OnDestroy() override;
};

}  // namespace Fenra
