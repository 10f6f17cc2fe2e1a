#pragma once

#include "engine/object.h"
#include "engine/task.h"
#include "game/modes/fail_canvas.h"

#include <string>

namespace Engine::UI {
class Text;
}

namespace Fenra::GameMode {

// The placeholder fail screen of the modes whose flow never shows it (Main, FastFame, the wheel and
// the daily challenge): after each show it labels itself and waits a second of game time.
class DemoFailCanvas : public FailCanvas {
 public:
  // Scene data.
  Engine::WeakRef<Engine::UI::Text> demoText;

  // Starts the routine that writes DemoText() into demoText and then waits 1 s of game time.
  void Initialize() override;

 protected:
  // What the label reads: "Fail State".
  virtual std::string DemoText() const;

 private:
  Engine::Task<void> ShowDemoText();
};

}  // namespace Fenra::GameMode
