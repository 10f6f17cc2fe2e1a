#pragma once

#include "engine/task.h"
#include "game/modes/game_mode_canvas.h"

#include <functional>

namespace Fenra::GameMode {

// A mode's fail screen. After each show it runs Initialize (empty here) to fill itself; its
// buttons raise onClickRestart, onClickMainMenu and onClickOk, which the mode assigns.
class FailCanvas : public GameModeCanvas {
 public:
  std::function<void()> onClickRestart;
  std::function<void()> onClickMainMenu;
  std::function<void()> onClickOk;

  // The show sequence, waited for, then Initialize(); not when the show's work has ended meanwhile.
  Engine::Task<void> StartShow() override;

  // Runs after each show; nothing in the base.
  virtual void Initialize() {}
  // Raise the event of the same name (nothing when it is empty).
  virtual void OnClickRestart();
  virtual void OnClickMainMenu();
  virtual void OnClickOk();
};

}  // namespace Fenra::GameMode
