#pragma once

#include "game/modes/level_flow_mode.h"

namespace Fenra::GameMode::ZazirAvEzi {

// The wheel mode's controller: Initial is the wheel; a category slice selects a question (Play),
// its end shows the result (Success), whose submit and next return to the wheel. Back from the
// question leaves the mode (the main menu). The mode's own flow never enters Failed.
class GameMode : public Fenra::GameMode::LevelFlowMode {
 public:
  GameMode();

  // Back to the wheel (Initial), from the result screen only (logged otherwise).
  void NextLevel() override;
  // The main menu.
  void Back() override;
  // Nothing.
  void Restart() override {}
  // Back to the wheel (Initial), from the result screen only (logged otherwise).
  void Submit() override;

 private:
  void ReturnToWheel(const char* operation);
};

}  // namespace Fenra::GameMode::ZazirAvEzi
