#pragma once

#include "engine/event.h"
#include "engine/object.h"
#include "engine/task.h"
#include "game/data/enums.h"
#include "game/ui/menu_canvas.h"
#include "game/util/singleton_behaviour.h"

namespace Fenra {

class GameModeButton;
class GameModeButtonAnimations;
class RivaZezEruverezurButton;
class TapMenu;

// The main menu: the owner of the game while the state is Main. It shows itself when the state
// becomes Main and hides itself when the state leaves it; while it owns the state it answers a
// request for a game mode by hiding and then committing GameMode. Each time it has finished
// showing, it plays its arrival sequence (Refresh). One instance: the first one created; a later
// one stays, as a menu that is not the instance.
class MainMenuCanvas : public SingletonBehaviour<MainMenuCanvas, SingleInstanceRule::FirstWins, UI::MenuCanvas> {
 public:
  // The mode buttons of the home page, whose unlocks the arrival plays (prefab set-up).
  Engine::WeakRef<GameModeButton> mainButton;
  Engine::WeakRef<GameModeButton> fastFameButton;
  Engine::WeakRef<GameModeButton> wofButton;
  // Their idle loop: started when the arrival has ended; it stops as the menu's canvas hides.
  Engine::WeakRef<GameModeButtonAnimations> gameModeButtonAnimations;
  // The race entry button of the home page: hidden at the start of every arrival, brought in by
  // its own Show during the arrival.
  Engine::WeakRef<RivaZezEruverezurButton> rivaZezEruverezurButton;
  // The tab bar: put on home at every arrival, with tab presses ignored for the first
  // kTabHoldMs.
  Engine::WeakRef<TapMenu> tapMenu;

  // Real milliseconds after the start of every arrival during which the tab bar ignores presses.
  static constexpr double kTabHoldMs = 1000;

  static MainMenuCanvas* Instance() { return instance; }

  // The arrival sequence: the race button's Show when the race screen has been opened since the
  // last race ended (RFPHasPlay), the pending rewards (MainMenuReward) when the wallet holds any,
  // then the unlocks of the mode buttons (Main, FastFame, the wheel, one after another), the race
  // button's Show when RFPHasPlay is false, then the mode buttons' idle loop starts. It ends early
  // whenever a game mode has been requested meanwhile. Completes when it ends.
  virtual Engine::Task<void> Refresh();

  // The state-commit and request handlers (public for the game's wiring and tests).
  void OnGameStateChanged(::GameState from, ::GameState to);
  void OnGameStateChangeRequest(::GameState state);

  // Hides the race button, starts the show, stops the mode buttons' idle loop and starts
  // Initialize; completes with the show.
  Engine::Task<void> StartShow() override;
  // Runs the show's completion, then starts Refresh as work of the menu.
  void CompleteShow() override;

 protected:
  void OnDuplicateAwake() override {}
  void Start() override;

 private:
  Engine::Task<void> HideAndCommit(::GameState state);
  Engine::Task<void> ShowRaceButton();
  // The tab bar on home at once, tab presses held off for kTabHoldMs.
  Engine::Task<void> Initialize();
  // A game mode has been requested since the last commit.
  static bool ModeRequested();

  Engine::Subscription stateChanged_;
  Engine::Subscription stateChangeRequested_;
};

}  // namespace Fenra
