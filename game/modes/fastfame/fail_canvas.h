#pragma once

#include "engine/object.h"
#include "engine/task.h"
#include "game/modes/fail_canvas.h"

namespace Engine::UI {
class Text;
}

namespace Fenra::GameMode::FastFame {

// The FastFame fail screen, a placeholder: the mode never requests its Failed state, and a Failed
// state shows the entry screen instead (GameMode::FailedState).
class FailCanvas : public Fenra::GameMode::FailCanvas {
 public:
  // Scene data.
  Engine::WeakRef<Engine::UI::Text> demoText;

  // Starts the routine that writes "Fail State" into demoText and then waits 1 s of game time.
  void Initialize() override;

 private:
  Engine::Task<void> ShowDemoText();
};

}  // namespace Fenra::GameMode::FastFame
