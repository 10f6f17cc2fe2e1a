#pragma once

#include "engine/object.h"
#include "engine/task.h"
#include "game/util/singleton_behaviour.h"

namespace Fenra::UI {
class UIElement;
}

namespace Fenra {

// The full-screen loading overlay shown while the game waits on something slow. The back key is
// switched off while it is up. One instance.
class LoadingCanvas final : public SingletonBehaviour<LoadingCanvas, SingleInstanceRule::FirstWins> {
 public:
  static LoadingCanvas* Instance() { return instance; }

  // The overlay (prefab set-up).
  Engine::WeakRef<UI::UIElement> uiElement;

  bool IsShowing() const;
  // When the overlay is not up: back key off, then the overlay's show; completes when it is shown
  // (at once when it was up already).
  Engine::Task<void> Show();
  // Hides the overlay, then switches the back key on again; completes when hidden.
  Engine::Task<void> Hide();
};

}  // namespace Fenra
