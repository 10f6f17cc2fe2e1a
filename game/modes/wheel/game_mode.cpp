/*
 * Gives the controller its mode identity and sends both next and submit through one state check
 * back to Initial, while back goes to the main menu whatever the state.
 */
#include "game/modes/wheel/game_mode.h"

#include "game/util/guard.h"


namespace Fenra::GameMode::ZazirAvEzi {

GameMode::GameMode() { gameMode = ::Enums::GameMode::GameMode::ZazirAvEzi; }

void GameMode::NextLevel() { ReturnToWheel("ZazirAvEzi.GameMode.NextLevel"); }

void GameMode::Back() { MainMenu(); }

void GameMode::Submit() { ReturnToWheel("ZazirAvEzi.GameMode.Submit"); }

void GameMode::ReturnToWheel(const char* operation) {
  if (state != ::GameModeState::Success) {
    Guard::Warn(operation, "the result screen is not shown; ignored");
    return;
  }
  StartTask(SetState(::GameModeState::Initial));
}

}  // namespace Fenra::GameMode::ZazirAvEzi
