#pragma once

#include "engine/event.h"
#include "engine/object.h"
#include "engine/task.h"
#include "game/data/enums.h"
#include "game/ui/menu_canvas.h"
#include "engine/singleton_behaviour.h"

#include <string_view>
#include <vector>

namespace Engine::UI {
class GraphicRaycaster;
}

namespace Fenra {

class GameModeButton;
class Leaderboard;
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
  // The leaderboard page: the arrival waits while it is open (the leaderboard tutorial leads there).
  Engine::WeakRef<Leaderboard> leaderboard;
  // Every hit-tester under the menu, inactive ones included, collected when the menu starts.
  // Turned off, the menu ignores taps; popups and tutorial steps on their own canvases still work.
  std::vector<Engine::WeakRef<Engine::UI::GraphicRaycaster>> graphicRaycasters;

  // Real milliseconds after the start of every arrival during which the tab bar ignores presses.
  static constexpr double kTabHoldMs = 1000;
  // The leaderboard tutorial waits for a popularity above this.
  static constexpr int kLeaderboardTutorialPoints = 1499;
  // Reminders are set up once the first Main level not yet played lies beyond this index.
  static constexpr int kNotificationsAfterLevel = 2;

  static MainMenuCanvas* Instance() { return instance; }

  // The arrival sequence, with the menu's taps off until it ends: the first-play tutorial step
  // alone on a first arrival; otherwise the race button's Show when the race screen has been
  // opened since the last race ended (RFPHasPlay), the pending rewards (MainMenuReward), the
  // profile popup while the player has no name or no avatar (waited for until it closes), the
  // earn-popularity tutorial step (which ends the arrival), a wait while the ranks popup is open,
  // the unlocks of the mode buttons (Main, FastFame, the wheel, one after another), the leaderboard
  // tutorial step, a wait while the leaderboard page is open, the daily reward, the reminders' set-up,
  // and the race button's Show when RFPHasPlay is false. It ends early whenever a game mode has
  // been requested meanwhile. Completes when it ends.
  virtual Engine::Task<void> Refresh();
  // The menu shows, its last arrival has been played and no arrival sequence runs: the menu is
  // the player's (taps on).
  bool Settled() const { return IsActive() && !arrivalDue_ && arrivals_ == 0; }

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
  // A game mode has been requested since the last commit, or the state has left Main since the
  // sequence that counted `departures` started.
  bool ModeRequested(int departures) const;
  void CollectRaycasters();
  void SetRaycasters(bool enabled);
  static bool CanShowTutorial(std::string_view id);
  static bool LeaderboardTutorialDue();
  static bool NotificationsDue();

  // Set by the change to Main and by StartShow, cleared when the arrival they lead to starts.
  bool arrivalDue_ = false;
  // The arrival sequences running (the race screen starts one of its own when it closes).
  int arrivals_ = 0;
  // The changes of state away from Main so far.
  int departures_ = 0;
  Engine::Subscription stateChanged_;
  Engine::Subscription stateChangeRequested_;
};

}  // namespace Fenra
