// The game manager names the game modes as Enums::GameMode from inside namespace Fenra, so it is
// included before the button headers bring in Fenra::Enums.
#include "game/core/game_manager.h"
// clang-format off
#include "game/ui/widgets/game_mode_button.h"
// clang-format on

#include "engine/log.h"

namespace Fenra {

void GameModeButton::OnPointerDownHasActive() {
  Button::OnPointerDownHasActive();
  GameManager* game = GameManager::Instance();
  if (game == nullptr) {
    Engine::Log::Operation(Engine::LogLevel::Error, "GameModeButton.OnClick", "there is no game manager");
    return;
  }
  game->GameModeRequest(gameMode);
}

}  // namespace Fenra
