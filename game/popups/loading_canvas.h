#pragma once

#include "engine/object.h"
#include "engine/task.h"
#include "game/ui/button_manager.h"
#include "engine/singleton_behaviour.h"

namespace Fenra::UI {
class UIElement;
}

namespace Fenra {

// The full-screen loading overlay shown while the game waits on something slow. The back key is
// off while it is up: the overlay holds one back-key block from its show until its hide has ended
// (or until it is destroyed), so other blocks keep the key off after it is gone. One instance.
class LoadingCanvas final : public SingletonBehaviour<LoadingCanvas, SingleInstanceRule::FirstWins> {
 public:
  static LoadingCanvas* Instance() { return instance; }

  // The overlay (prefab set-up).
  Engine::WeakRef<UI::UIElement> uiElement;

  bool IsShowing() const;
  // When the overlay is not up: the appear sound, back key off, then the overlay's show; completes
  // when it is shown (at once, touching nothing, when it was up already).
  Engine::Task<void> Show();
  // Hides the overlay (whether or not it is up), then gives back its back-key block; completes
  // when hidden.
  Engine::Task<void> Hide();
  // Whether the overlay holds the back key off.
  bool BlocksBackKey() const { return backKeyBlock_.Holds(); }

 private:
  Events::ButtonManager::BackKeyBlock backKeyBlock_;
};

}  // namespace Fenra
