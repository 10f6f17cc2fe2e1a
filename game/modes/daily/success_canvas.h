#pragma once

#include "game/modes/success_canvas.h"

namespace Fenra::GameMode::DailyChallenge {

// The DailyChallenge result screen, a placeholder: its next, main-menu and submit buttons raise
// the base events (next does nothing; main menu and submit request the main menu).
class SuccessCanvas : public Fenra::GameMode::SuccessCanvas {
 public:
  void OnClickNext() override;
  void OnClickMainMenu() override;
  void OnClickSubmit() override;
};

}  // namespace Fenra::GameMode::DailyChallenge
