#pragma once

#include "engine/object.h"
#include "engine/task.h"
#include "engine/singleton_behaviour.h"

namespace Fenra::UI {
class UIElement;
}

namespace Fenra {

// The notice that the game server could not be reached. One instance.
class ConnectionFailedCanvas final : public SingletonBehaviour<ConnectionFailedCanvas, SingleInstanceRule::FirstWins> {
 public:
  static ConnectionFailedCanvas* Instance() { return instance; }

  // How often an open notice is looked at, in real milliseconds.
  static constexpr double kPollMs = 10;

  // The notice (prefab set-up).
  Engine::WeakRef<UI::UIElement> uiElement;

  bool IsShowing() const;
  // When the notice is not shown: the appear sound, the show, and Hide pushed onto the back-key
  // stack; completes once the player has closed it. Completes at once when it is already shown.
  Engine::Task<void> Show();
  // Removes its back-key action and hides the notice (as work of this component).
  void Hide();
  // The OK button: closes the notice.
  void OnClickOk() { Hide(); }
};

}  // namespace Fenra
