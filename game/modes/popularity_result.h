#pragma once

#include "engine/object.h"
#include "engine/task.h"
#include "game/data/enums.h"
#include "game/modes/complete_animation.h"
#include "game/modes/game_mode_canvas.h"

#include <string>

namespace Fenra::GameMode {

class SuccessCanvas;
class SuccessPopularityModule;

// The closing sequence of a result screen whose points go into popularity, run under the show's
// work: for a win (points above 0) the panel's glow, then the mode's level-end reaction for the
// condition, the count-up of the points on the panel, the points credited to the wallet, an
// interstitial when one is due, then the screen's OnClickSubmit. Once the work has ended (the
// main menu hid the mode, a new result came) it stops at its next step, and the points are
// credited all the same, exactly once; nothing is submitted then. `operation` names the screen in
// the log.
Engine::Task<void> RunPopularityResult(Engine::WeakRef<SuccessCanvas> canvas, GameModeCanvas::Work work,
                                       Engine::WeakRef<SuccessPopularityModule> module,
                                       ::Enums::GameMode::GameMode mode, CompleteAnimation::Condition condition,
                                       int points, std::string operation);

}  // namespace Fenra::GameMode
