#pragma once

#include "engine/object.h"
#include "engine/task.h"
#include "game/modes/fail_canvas.h"

namespace Engine::UI {
class Text;
}

namespace Fenra::GameMode {

// The placeholder fail screen of the modes whose play never fails a level (Main, FastFame): it
// only labels itself.
class DemoFailCanvas : public FailCanvas {
 public:
  // Scene data.
  Engine::WeakRef<Engine::UI::Text> demoText;

  // Starts the routine that writes "Fail State" into demoText and then waits 1 s of game time.
  void Initialize() override;

 private:
  Engine::Task<void> ShowDemoText();
};

}  // namespace Fenra::GameMode
