#pragma once

#include "engine/task.h"
#include "game/modes/initial_canvas.h"

namespace Fenra::GameMode::DailyChallenge {

// The DailyChallenge entry screen: it has no content of its own (the days are picked on the
// calendar, which its page places), and nothing raises its onSelectLevel. Its back button requests
// the main menu through the base binding.
class InitialCanvas : public Fenra::GameMode::InitialCanvas {
 public:
  // The base show, waited for.
  Engine::Task<void> StartShow() override;
};

}  // namespace Fenra::GameMode::DailyChallenge
