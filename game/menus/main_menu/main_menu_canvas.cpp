/*
 * Ties the menu to the game state and runs what the player meets on arriving there. Start
 * subscribes to state changes; entering Main adds a subscription to change requests and shows the
 * menu, and leaving Main drops it and hides the menu. A finished show leads through CompleteShow
 * to Refresh, a long coroutine that takes tutorials, rewards and popups in a fixed order. Between
 * its steps it checks that the menu still exists and that no game mode has been asked for. The
 * handlers share arrivalDue_, arrivals_ and departures_ with that sequence.
 */
#include "game/menus/main_menu/main_menu_canvas.h"

#include "engine/awaiters.h"
#include "engine/log.h"
#include "engine/ui/graphic_raycaster.h"
#include "game/core/game_manager.h"
#include "game/core/notification_manager.h"
#include "game/core/prefs_helper.h"
#include "game/core/tutorial_step_ids.h"
#include "game/data/database.h"
#include "game/data/game_server_manager.h"
#include "game/data/item_extensions.h"
#include "game/data/classes.h"
#include "game/data/wallet.h"
#include "game/menus/daily_reward/daily_reward_canvas.h"
#include "game/menus/leaderboard/leaderboard.h"
#include "game/menus/main_menu/main_menu_reward.h"
#include "game/menus/main_menu/rivazezeruverezur_button.h"
#include "game/menus/main_menu/tap_menu.h"
#include "game/menus/profile/profile_canvas.h"
#include "game/menus/ranks/ranks_canvas.h"
#include "game/tutorial/tutorial_manager.h"
#include "game/ui/widgets/game_mode_button.h"
#include "game/ui/widgets/game_mode_button_animations.h"
#include "game/util/scope_exit.h"
#include "platform/device.h"

#include <memory>
#include <string>

namespace Fenra {

void MainMenuCanvas::Start() {
  CollectRaycasters();
  GameManager* game = GameManager::Instance();
  if (game == nullptr) {
    Engine::Log::Operation(Engine::LogLevel::Error, "MainMenuCanvas.Start", "there is no game manager");
    return;
  }
  // The handler holds a weak reference, so a state change that arrives after the menu is destroyed
  // does nothing.
  const Engine::WeakRef<MainMenuCanvas> self(this);
  stateChanged_ = game->onGameStateChange.Subscribe([self](::GameState from, ::GameState to) {
    if (MainMenuCanvas* menu = self.Get()) menu->OnGameStateChanged(from, to);
  });
}

void MainMenuCanvas::CollectRaycasters() {
  graphicRaycasters.clear();
  for (Engine::UI::GraphicRaycaster* raycaster : GetNode()->GetComponentsInChildren<Engine::UI::GraphicRaycaster>(true)) {
    graphicRaycasters.emplace_back(raycaster);
  }
}

void MainMenuCanvas::OnGameStateChanged(::GameState /*from*/, ::GameState to) {
  if (to == ::GameState::Main) {
    GameManager* game = GameManager::Instance();
    if (game == nullptr) {
      Engine::Log::Operation(Engine::LogLevel::Error, "MainMenuCanvas.OnGameStateChanged", "there is no game manager");
      return;
    }
    const Engine::WeakRef<MainMenuCanvas> self(this);
    // Held only while the state is Main, so the menu does not answer requests made on other
    // screens.
    stateChangeRequested_ = game->onGameStateChangeRequest.Subscribe([self](::GameState state) {
      if (MainMenuCanvas* menu = self.Get()) menu->OnGameStateChangeRequest(state);
    });
    // Raised before the show begins, so Settled is already false while the menu is coming in.
    arrivalDue_ = true;
    StartTask(Show());
    return;
  }
  stateChangeRequested_.Reset();
  // A running Refresh compares this count with the one it started with and so learns that the
  // state left Main, even if the state has returned since.
  ++departures_;
  StartTask(Hide());
}

void MainMenuCanvas::OnGameStateChangeRequest(::GameState state) {
  // Requests for other states are not answered here; for those the menu hides when the change
  // itself arrives.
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
  // The commit waits for the hide to finish, so the menu is off the screen before the game mode
  // takes over. The manager is looked up after the wait, not before it.
  game->SetGameState(state);
}

Engine::Task<void> MainMenuCanvas::StartShow() {
  arrivalDue_ = true;
  if (RivaZezEruverezurButton* race = rivaZezEruverezurButton.Get()) race->GetNode()->SetActive(false);
  // The base show is started but not awaited here; its task goes back to the caller, and the idle
  // loop and the tab bar are dealt with meanwhile.
  Engine::Task<void> shown = MenuCanvas::StartShow();
  if (GameModeButtonAnimations* idle = gameModeButtonAnimations.Get()) idle->Stop();
  StartTask(Initialize());
  return shown;
}

Engine::Task<void> MainMenuCanvas::Initialize() {
  // A local copy of the reference lives in the coroutine, so the code after the delay reads no
  // member of the menu and needs no check that the menu still exists.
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
  arrivalDue_ = false;
  StartTask(Refresh());
}

// Takes the departure count that the caller saved at its start. If a sequence began at 3 and the
// state then left Main, departures_ is 4 and the answer stays true, even once the manager's
// request has been cleared by the commit.
bool MainMenuCanvas::ModeRequested(int departures) const {
  // A request that has already been committed (the menu hid at once) counts too: the state left
  // Main since the sequence started.
  const GameManager* game = GameManager::Instance();
  return (game != nullptr && game->stateChangeRequest) || departures != departures_;
}

void MainMenuCanvas::SetRaycasters(bool enabled) {
  for (const Engine::WeakRef<Engine::UI::GraphicRaycaster>& ref : graphicRaycasters) {
    if (Engine::UI::GraphicRaycaster* raycaster = ref.Get()) raycaster->SetEnabled(enabled);
  }
}

bool MainMenuCanvas::CanShowTutorial(std::string_view id) {
  const TutorialManager* tutorials = TutorialManager::Instance();
  return tutorials != nullptr && tutorials->CanShowTutorial(std::string(id));
}

// The popularity must exceed the limit: 1499 is not enough, 1500 is. The network and an active
// server client are required as well, because the step leads to the leaderboard.
bool MainMenuCanvas::LeaderboardTutorialDue() {
  const Platform::Device* device = Platform::Device::Current();
  const Database::GameServerManager* server = Database::GameServerManager::Instance();
  return Extensions::Database::ExtensionMethods::Count(ItemType::PopularityPoint) > kLeaderboardTutorialPoints &&
         device != nullptr && device->InternetReachable() && server != nullptr && server->clientActive &&
         CanShowTutorial(TutorialStepIds::LeaderboardOpen);
}

// False once the set-up has been done, and also when no closed Main level is found. A first closed
// level with index 2 is too early; index 3 is enough.
bool MainMenuCanvas::NotificationsDue() {
  if (PrefsHelper::NotificationsInit()) return false;
  const Database::Database* store = Database::Database::Instance();
  if (store == nullptr) return false;
  const std::shared_ptr<Classes::LevelData> closed =
      store->GetFirstLevelData(::Enums::GameMode::GameMode::Main, "", ::Status::Closed);
  return closed != nullptr && closed->levelIndex > kNotificationsAfterLevel;
}

// After a wait, self is tested before any member is read, since the menu may be gone; in the
// joined conditions it must therefore stand before ModeRequested. A null popup counts as closed in
// the waits, so a missing canvas cannot hold the sequence up.
Engine::Task<void> MainMenuCanvas::Refresh() {
  const Engine::WeakRef<MainMenuCanvas> self(this);
  ++arrivals_;
  // Saved by value, so that a later change of departures_ shows up as a difference.
  const int departures = departures_;
  // Counts the sequence out by whichever exit it leaves.
  const ScopeExit counted([self] {
    if (MainMenuCanvas* menu = self.Get()) --menu->arrivals_;
  });
  SetRaycasters(false);
  if (CanShowTutorial(TutorialStepIds::FirstPlay)) {
    // A first-time player is led straight into the first level; the rest waits for a later arrival.
    SetRaycasters(true);
    TutorialManager* tutorials = TutorialManager::Instance();
    // The step runs as work of the tutorial manager, so it goes on after this sequence has
    // returned. The pointer needs no test, because CanShowTutorial is false without a manager.
    tutorials->StartTask(tutorials->ShowTutorial(std::string(TutorialStepIds::FirstPlay), false));
    co_return;
  }
  if (ModeRequested(departures)) co_return;
  // The same setting is read again at the end: true brings the race button in here, before the
  // rewards, and false leaves it for the last step.
  if (PrefsHelper::RFPHasPlay()) {
    Engine::Task<void> raceShown = ShowRaceButton();
    co_await raceShown;
    if (!self) co_return;
  }
  if (Database::Wallet::Wallet::HaveCache()) {
    if (MainMenuReward* reward = MainMenuReward::Instance()) {
      Engine::Task<void> rewarded = reward->Show();
      co_await rewarded;
      if (!self) co_return;
    } else {
      Engine::Log::Operation(Engine::LogLevel::Error, "MainMenuCanvas.Refresh", "there is no reward overlay");
    }
  }
  if (ModeRequested(departures)) co_return;
  // Avatar number 0 counts as not chosen. Show is not awaited; the wait below holds the sequence
  // until the popup closes, and passes straight through if it was not opened.
  if (PrefsHelper::Username() == PrefsHelper::kNoUsername || PrefsHelper::SelectedAvatar() == 0) {
    if (ProfileCanvas* profile = ProfileCanvas::Instance()) profile->Show();
  }
  if (ModeRequested(departures)) co_return;
  co_await Engine::WaitUntil([] {
    const ProfileCanvas* profile = ProfileCanvas::Instance();
    return profile == nullptr || !profile->isActive;
  });
  if (!self || ModeRequested(departures)) co_return;
  if (CanShowTutorial(TutorialStepIds::EarnPopularity)) {
    // The step leads onto the ranks; what follows waits for the next arrival.
    SetRaycasters(true);
    Engine::Task<void> shown = TutorialManager::Instance()->ShowTutorial(std::string(TutorialStepIds::EarnPopularity), true);
    co_await shown;
    co_return;
  }
  co_await Engine::WaitUntil([] {
    const UI::Modules::Ranks::RanksCanvas* ranks = UI::Modules::Ranks::RanksCanvas::Instance();
    return ranks == nullptr || !ranks->isActive;
  });
  if (!self || ModeRequested(departures)) co_return;
  // Copies of the references, so the loop does not depend on the menu's fields. Each button is
  // looked up on its own turn because the animation before it may have taken several frames.
  const Engine::WeakRef<GameModeButton> modeButtons[] = {mainButton, fastFameButton, wofButton};
  for (const Engine::WeakRef<GameModeButton>& ref : modeButtons) {
    GameModeButton* button = ref.Get();
    if (button == nullptr) continue;
    Engine::Task<void> unlocked = button->PlayActiveAnimation();
    co_await unlocked;
    if (!self) co_return;
  }
  if (ModeRequested(departures)) co_return;
  if (LeaderboardTutorialDue()) {
    // Taps must be on for this step, because the player has to press a tab of the menu to finish
    // it.
    SetRaycasters(true);
    Engine::Task<void> shown = TutorialManager::Instance()->ShowTutorial(std::string(TutorialStepIds::LeaderboardOpen), true);
    co_await shown;
    if (!self) co_return;
    // The step closes as its tab is pressed, while the home page is still leaving: the leaderboard
    // page counts as open only once the switch has brought it in, so the switch is waited for.
    const Engine::WeakRef<TapMenu> bar = tapMenu;
    co_await Engine::WaitUntil([bar] {
      const TapMenu* tabs = bar.Get();
      return tabs == nullptr || !tabs->waitingAnimation;
    });
    if (!self) co_return;
  }
  if (ModeRequested(departures)) co_return;
  const Engine::WeakRef<Leaderboard> board = leaderboard;
  co_await Engine::WaitUntil([board] {
    const Leaderboard* page = board.Get();
    return page == nullptr || !page->isActive;
  });
  if (!self || ModeRequested(departures)) co_return;
  // The daily reward is opened without being waited for, so the reminders and the race button
  // follow while it may still be up.
  if (UI::DailyReward::DailyRewardCanvas* gift = UI::DailyReward::DailyRewardCanvas::Instance()) gift->Show();
  if (NotificationsDue()) {
    if (Notifications::NotificationManager* notifications = Notifications::NotificationManager::Instance()) notifications->InitNotifications();
  }
  if (!PrefsHelper::RFPHasPlay()) {
    Engine::Task<void> raceShown = ShowRaceButton();
    co_await raceShown;
    if (!self) co_return;
  }
  // The normal end: taps come back after the last step, and the scope exit then lowers arrivals_.
  SetRaycasters(true);
}

}  // namespace Fenra
