#pragma once

#include "game/modes/demo_fail_canvas.h"

namespace Fenra::GameMode::FastFame {

// The FastFame fail screen, a placeholder: the mode never requests its Failed state, and a Failed
// state shows the entry screen instead (GameMode::FailedState).
class FailCanvas : public Fenra::GameMode::DemoFailCanvas {};

}  // namespace Fenra::GameMode::FastFame
