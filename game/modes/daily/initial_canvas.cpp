/*
 * Forwards the show to the base and finishes when that has finished.
 */
#include "game/modes/daily/initial_canvas.h"

namespace Fenra::GameMode::DailyChallenge {

Engine::Task<void> InitialCanvas::StartShow() {
  Engine::Task<void> shown = Fenra::GameMode::InitialCanvas::StartShow();
  co_await shown;
}

}  // namespace Fenra::GameMode::DailyChallenge
