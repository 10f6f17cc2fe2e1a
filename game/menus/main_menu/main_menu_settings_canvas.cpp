/*
 * Awaits the base canvas's show and then calls Initialize, in a static coroutine that holds the
 * panel by weak reference, so a panel destroyed during the show is left alone.
 */
#include "game/menus/main_menu/main_menu_settings_canvas.h"

namespace Fenra {

Engine::Task<void> MainMenuSettingsCanvas::StartShow() {
  return StartShowRoutine(Engine::WeakRef<MainMenuSettingsCanvas>(this));
}

void MainMenuSettingsCanvas::Initialize() {}

Engine::Task<void> MainMenuSettingsCanvas::StartShowRoutine(Engine::WeakRef<MainMenuSettingsCanvas> self) {
  MainMenuSettingsCanvas* panel = self.Get();
  if (panel == nullptr) co_return;
  Engine::Task<void> shown = panel->UI::MenuCanvas::StartShow();
  co_await shown;
  if (MainMenuSettingsCanvas* live = self.Get()) live->Initialize();
}

}  // namespace Fenra
