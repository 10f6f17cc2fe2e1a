#pragma once

#include "game/modes/demo_fail_canvas.h"

namespace Fenra::GameMode::ZazirAvEzi {

// The mode's placeholder fail screen: a question always ends as a success, so the mode's flow
// never shows it. After a show it writes "Fail State".
class FailCanvas : public Fenra::GameMode::DemoFailCanvas {};

}  // namespace Fenra::GameMode::ZazirAvEzi
