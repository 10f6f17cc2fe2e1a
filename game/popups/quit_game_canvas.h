#pragma once

#include "engine/object.h"
#include "engine/task.h"
#include "engine/singleton_behaviour.h"

namespace Fenra::UI {
class UIElement;
}

namespace Fenra {

// The quit confirmation popup. Opened by the back key on the main menu when nothing else is open;
// while shown, its close action is the top of the back-key stack. One instance.
class QuitGameCanvas final : public SingletonBehaviour<QuitGameCanvas, SingleInstanceRule::FirstWins> {
 public:
  static QuitGameCanvas* Instance() { return instance; }

  // The popup itself (prefab set-up).
  Engine::WeakRef<UI::UIElement> uiElement;

  // Opens the popup unless it is already shown; once its show has ended, pushes Hide onto the
  // back-key stack. Not waited for: the show runs as work of this component.
  void Show();
  // Removes its back-key action and hides the popup (the hide runs as work of this component).
  void Hide();

  // The quit button: ends the game.
  void OnClickQuit();
  // The cancel button: closes the popup.
  void OnClickCancel() { Hide(); }

 private:
  Engine::Task<void> ShowAndListen(Engine::WeakRef<UI::UIElement> element);
};

}  // namespace Fenra

