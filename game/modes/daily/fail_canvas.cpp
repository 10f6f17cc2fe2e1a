/*
 * Supplies the daily fail screen's text, translated anew at each call.
 */
#include "game/modes/daily/fail_canvas.h"

#include "game/modes/daily/daily_helpers.h"

namespace Fenra::GameMode::DailyChallenge {

std::string FailCanvas::DemoText() const { return Translated(std::string(kDemoText)); }

}  // namespace Fenra::GameMode::DailyChallenge
