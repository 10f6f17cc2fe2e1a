#pragma once

#include "engine/object.h"
#include "engine/task.h"
#include "game/ui/menu_canvas.h"

namespace Fenra {

// A settings panel of the main menu: a menu canvas that, once its show has run, initialises what
// it shows (nothing here; its contents are scene data).
class MainMenuSettingsCanvas : public UI::MenuCanvas {
 public:
  // The canvas's StartShow, waited for, then Initialize (when the panel still exists).
  Engine::Task<void> StartShow() override;
  // Fills the panel; nothing here.
  virtual void Initialize();

 private:
  static Engine::Task<void> StartShowRoutine(Engine::WeakRef<MainMenuSettingsCanvas> self);
};

}  // namespace Fenra
