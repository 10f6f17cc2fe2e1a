/*
 * Ties the inherited level flow to the daily mode.
 */
#include "game/modes/daily/game_mode.h"

namespace Fenra::GameMode::DailyChallenge {

GameMode::GameMode() { gameMode = ::Enums::GameMode::GameMode::DailyChallenge; }

}  // namespace Fenra::GameMode::DailyChallenge
