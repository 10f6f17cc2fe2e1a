#pragma once

#include "engine/object.h"
#include "engine/task.h"
#include "game/modes/fail_canvas.h"

namespace Engine::UI {
class Text;
}

namespace Fenra::GameMode::ZazirAvEzi {

// The mode's placeholder fail screen: a question always ends as a success, so the mode's flow
// never shows it. After a show it writes its demo text.
class FailCanvas : public Fenra::GameMode::FailCanvas {
 public:
  static constexpr const char* kDemoText = "Fail State";
  static constexpr double kDemoWaitMs = 1000;

  // Scene reference (prefab set-up).
  Engine::WeakRef<Engine::UI::Text> demoText;

  // Starts the demo: the text, then a wait of kDemoWaitMs scaled milliseconds.
  void Initialize() override;
  void OnClickRestart() override;
  void OnClickMainMenu() override;
  void OnClickOk() override;

 private:
  Engine::Task<void> RunDemo();
};

}  // namespace Fenra::GameMode::ZazirAvEzi
