#include "game/modes/fail_canvas.h"

#include "game/modes/game_mode_callback.h"

namespace Fenra::GameMode {

Engine::Task<void> FailCanvas::StartShow() {
  const Engine::WeakRef<FailCanvas> self(this);
  Engine::Task<void> shown = GameModeCanvas::StartShow();
  co_await shown;
  if (!self) co_return;
  Initialize();
}

void FailCanvas::OnClickRestart() { RaiseCallback(onClickRestart); }

void FailCanvas::OnClickMainMenu() { RaiseCallback(onClickMainMenu); }

void FailCanvas::OnClickOk() { RaiseCallback(onClickOk); }

}  // namespace Fenra::GameMode
