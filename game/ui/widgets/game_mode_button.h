#pragma once

#include "game/data/enums.h"
#include "game/ui/base/button.h"

namespace Fenra {

// A main-menu mode button: a press asks the game to enter its mode.
class GameModeButton : public UI::Base::Button {
 public:
  // The mode entered (prefab set-up).
  ::Enums::GameMode::GameMode gameMode = ::Enums::GameMode::GameMode::Main;

 protected:
  // Raises the button's click event, then GameManager.GameModeRequest(gameMode).
  void OnPointerDownHasActive() override;
};

}  // namespace Fenra
