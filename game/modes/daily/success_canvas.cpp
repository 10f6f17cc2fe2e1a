/*
 * Passes each button straight to the shared result screen, so a tap here does what the base class
 * does.
 */
#include "game/modes/daily/success_canvas.h"

namespace Fenra::GameMode::DailyChallenge {

void SuccessCanvas::OnClickNext() { Fenra::GameMode::SuccessCanvas::OnClickNext(); }

void SuccessCanvas::OnClickMainMenu() { Fenra::GameMode::SuccessCanvas::OnClickMainMenu(); }

void SuccessCanvas::OnClickSubmit() { Fenra::GameMode::SuccessCanvas::OnClickSubmit(); }

}  // namespace Fenra::GameMode::DailyChallenge
