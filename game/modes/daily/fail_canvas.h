#pragma once

#include "engine/object.h"
#include "engine/task.h"
#include "game/modes/fail_canvas.h"

#include <string_view>

namespace Engine::UI {
class Text;
}

namespace Fenra::GameMode::DailyChallenge {

// The DailyChallenge fail screen, a placeholder: after each show it writes its demo text (in the
// selected language) and its buttons raise the base events.
class FailCanvas : public Fenra::GameMode::FailCanvas {
 public:
  static constexpr std::string_view kDemoText = "Daily Challenge Fail State";

  // Scene data.
  Engine::WeakRef<Engine::UI::Text> demoText;

  // Starts the routine that writes kDemoText into demoText and then waits 1 s of game time.
  void Initialize() override;
  void OnClickRestart() override;
  void OnClickMainMenu() override;
  void OnClickOk() override;

 private:
  Engine::Task<void> ShowDemoText();
};

}  // namespace Fenra::GameMode::DailyChallenge
