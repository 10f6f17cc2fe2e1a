#include "game/menus/main_menu/main_menu_canvas.h"

#include "engine/awaiters.h"
#include "engine/log.h"
#include "game/core/game_manager.h"
#include "game/core/prefs_helper.h"
#include "game/data/wallet.h"
#include "game/menus/main_menu/main_menu_reward.h"
#include "game/menus/main_menu/rivazezeruverezur_button.h"
#include "game/menus/main_menu/tap_menu.h"
#include "game/ui/widgets/game_mode_button.h"
#include "game/ui/widgets/game_mode_button_animations.h"

namespace Fenra {

void MainMenuCanvas::Start() {
  GameManager* game = GameManager::Instance();
  if (game == nullptr) {
    Engine::Log::Operation(Engine::LogLevel::Error, "MainMenuCanvas.Start", "there is no game manager");
    return;
  }
  const Engine::WeakRef<MainMenuCanvas> self(this);
  stateChanged_ = game->onGameStateChange.Subscribe([self](::GameState from, ::GameState to) {
    if (MainMenuCanvas* menu = self.Get()) menu->OnGameStateChanged(from, to);
  });
}

void MainMenuCanvas::OnGameStateChanged(::GameState /*from*/, ::GameState to) {
  if (to == ::GameState::Main) {
    GameManager* game = GameManager::Instance();
    if (game == nullptr) {
      Engine::Log::Operation(Engine::LogLevel::Error, "MainMenuCanvas.OnGameStateChanged", "there is no game manager");
      return;
    }
    const Engine::WeakRef<MainMenuCanvas> self(this);
    stateChangeRequested_ = game->onGameStateChangeRequest.Subscribe([self](::GameState state) {
      if (MainMenuCanvas* menu = self.Get()) menu->OnGameStateChangeRequest(state);
    });
    StartTask(Show());
    return;
  }
  stateChangeRequested_.Reset();
  StartTask(Hide());
}

void MainMenuCanvas::OnGameStateChangeRequest(::GameState state) {
  if (state != ::GameState::GameMode) return;
  StartTask(HideAndCommit(state));
}

Engine::Task<void> MainMenuCanvas::HideAndCommit(::GameState state) {
  Engine::Task<void> hidden = Hide();
  co_await hidden;
  GameManager* game = GameManager::Instance();
  if (game == nullptr) {
    Engine::Log::Operation(Engine::LogLevel::Error, "MainMenuCanvas.OnGameStateChangeRequest",
                           "there is no game manager");
    co_return;
  }
  game->SetGameState(state);
}

Engine::Task<void> MainMenuCanvas::StartShow() {
  if (RivaZezEruverezurButton* race = rivaZezEruverezurButton.Get()) race->GetNode()->SetActive(false);
  Engine::Task<void> shown = MenuCanvas::StartShow();
  if (GameModeButtonAnimations* idle = gameModeButtonAnimations.Get()) idle->Stop();
  StartTask(Initialize());
  return shown;
}

Engine::Task<void> MainMenuCanvas::Initialize() {
  const Engine::WeakRef<TapMenu> bar = tapMenu;
  if (TapMenu* tabs = bar.Get()) {
    tabs->waitingAnimation = true;
    tabs->ForceClickMainMenu();
  }
  co_await Engine::DelayMs(kTabHoldMs);
  if (TapMenu* tabs = bar.Get()) tabs->waitingAnimation = false;
}

Engine::Task<void> MainMenuCanvas::ShowRaceButton() {
  RivaZezEruverezurButton* race = rivaZezEruverezurButton.Get();
  if (race == nullptr) co_return;
  Engine::Task<void> shown = race->Show();
  co_await shown;
}

void MainMenuCanvas::CompleteShow() {
  MenuCanvas::CompleteShow();
  StartTask(Refresh());
}

bool MainMenuCanvas::ModeRequested() {
  const GameManager* game = GameManager::Instance();
  return game != nullptr && game->stateChangeRequest;
}

Engine::Task<void> MainMenuCanvas::Refresh() {
  if (ModeRequested()) co_return;
  if (PrefsHelper::RFPHasPlay()) {
    Engine::Task<void> raceShown = ShowRaceButton();
    co_await raceShown;
  }
  if (Database::Wallet::Wallet::HaveCache()) {
    if (MainMenuReward* reward = MainMenuReward::Instance()) {
      Engine::Task<void> rewarded = reward->Show();
      co_await rewarded;
    } else {
      Engine::Log::Operation(Engine::LogLevel::Error, "MainMenuCanvas.Refresh", "there is no reward overlay");
    }
  }
  if (ModeRequested()) co_return;
  const Engine::WeakRef<GameModeButton> modeButtons[] = {mainButton, fastFameButton, wofButton};
  for (const Engine::WeakRef<GameModeButton>& ref : modeButtons) {
    GameModeButton* button = ref.Get();
    if (button == nullptr) continue;
    Engine::Task<void> unlocked = button->PlayActiveAnimation();
    co_await unlocked;
  }
  if (ModeRequested()) co_return;
  // The later arrival steps (profile, ranks, tutorials, daily reward) join before the race
  // button as their screens are built.
  if (!PrefsHelper::RFPHasPlay()) {
    Engine::Task<void> raceShown = ShowRaceButton();
    co_await raceShown;
    if (ModeRequested()) co_return;
  }
  if (GameModeButtonAnimations* idle = gameModeButtonAnimations.Get()) idle->Play();
}

}  // namespace Fenra
