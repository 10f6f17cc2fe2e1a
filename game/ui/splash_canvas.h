#pragma once

#include "engine/object.h"
#include "engine/task.h"
#include "game/ui/animation/ui_animation.h"
#include "engine/singleton_behaviour.h"

namespace Fenra {

// The canvas that covers start-up. The first one created is the instance; a later one stays, as a
// canvas that is not the instance.
class SplashCanvas : public SingletonBehaviour<SplashCanvas, SingleInstanceRule::FirstWins> {
 public:
  static SplashCanvas* Instance() { return instance; }

  // Scene data: played together by Show, one after another by Hide.
  Fenra::UI::Animation::UIAnimationList showAnimations;
  Fenra::UI::Animation::UIAnimationList hideAnimations;

  // Starts the show animations together, as work of this canvas, and completes at once while
  // they play on. The node is active from the scene; Show does not activate it.
  Engine::Task<void> Show();
  // Plays the hide animations one after another, waits for the last, then deactivates the
  // canvas's own node (when the canvas still exists by then).
  Engine::Task<void> Hide();

 protected:
  void OnDuplicateAwake() override {}

 private:
  static Engine::Task<void> HideRoutine(Engine::WeakRef<SplashCanvas> self,
                                        Fenra::UI::Animation::UIAnimationList animations);
};

}  // namespace Fenra
