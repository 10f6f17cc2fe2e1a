/*
 * Adds a fill step after the shared show sequence and turns button taps into events.
 */
#include "game/modes/fail_canvas.h"

#include "game/modes/game_mode_callback.h"

namespace Fenra::GameMode {

Engine::Task<void> FailCanvas::StartShow() {
  // Taken before the wait, so an end of the work during the show sequence is noticed afterwards.
  const Work work = CurrentWork();
  Engine::Task<void> shown = GameModeCanvas::StartShow();
  co_await shown;
  // Ended also once the screen is gone.
  if (work.Ended()) co_return;
  Initialize();
}

void FailCanvas::OnClickRestart() { RaiseCallback(onClickRestart); }

void FailCanvas::OnClickMainMenu() { RaiseCallback(onClickMainMenu); }

void FailCanvas::OnClickOk() { RaiseCallback(onClickOk); }

}  // namespace Fenra::GameMode
