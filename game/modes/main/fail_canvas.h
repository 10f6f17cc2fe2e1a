#pragma once

#include "engine/object.h"
#include "engine/task.h"
#include "game/modes/fail_canvas.h"

namespace Engine::UI {
class Text;
}

namespace Fenra::GameMode::Main {

// The Main fail screen, a placeholder: the Main play screen never fails a level, so it shows
// only when a level is reported failed from elsewhere.
class FailCanvas : public Fenra::GameMode::FailCanvas {
 public:
  // Scene data.
  Engine::WeakRef<Engine::UI::Text> demoText;

  // Starts the routine that writes "Fail State" into demoText and then waits 1 s of game time.
  void Initialize() override;

 private:
  Engine::Task<void> ShowDemoText();
};

}  // namespace Fenra::GameMode::Main
