#pragma once

#include "game/modes/demo_fail_canvas.h"

namespace Fenra::GameMode::Main {

// The Main fail screen, a placeholder: the Main play screen never fails a level, so it shows
// only when a level is reported failed from elsewhere.
class FailCanvas : public Fenra::GameMode::DemoFailCanvas {};

}  // namespace Fenra::GameMode::Main
