/*
 * Passes the daily screen's outcomes to the shared play screen; FakeSuccess calls the virtual
 * Success, so an override applies to it too.
 */
#include "game/modes/daily/play_canvas.h"

namespace Fenra::GameMode::DailyChallenge {

Engine::Task<void> PlayCanvas::Initialize() { co_return; }

void PlayCanvas::FakeSuccess() { Success(); }

void PlayCanvas::Success() { Fenra::GameMode::PlayCanvas::Success(); }

void PlayCanvas::Fail() { Fenra::GameMode::PlayCanvas::Fail(); }

}  // namespace Fenra::GameMode::DailyChallenge
