/*
 * Moves the main menu between its four pages and keeps the tab buttons, the back key and the idle
 * loop of the mode buttons in step with them. A press starts a switch as a task: it finds the old
 * page by its Selected button, waits for that page to hide, then selects the new button and waits
 * for the new page to show. The flag waitingAnimation spans the whole switch and turns away other
 * presses. Returning home has its own path, and a forced return skips the waiting altogether.
 */
#include "game/menus/main_menu/tap_menu.h"

#include "game/core/tutorial_step_ids.h"
#include "game/menus/leaderboard/leaderboard.h"
#include "game/menus/main_menu/daily_challenge.h"
#include "game/menus/shop/shop.h"
#include "game/tutorial/tutorial_manager.h"
#include "game/ui/back_action.h"
#include "game/ui/base/button.h"
#include "game/ui/base/ui_state.h"
#include "game/ui/button_manager.h"
#include "game/ui/ui_element.h"
#include "game/ui/widgets/game_mode_button_animations.h"

#include <string>

namespace Fenra {
namespace {

using Enums::UI::State;

using Tab = TapMenu::Tab;
// The tab order, and the pages a switch home looks at.
constexpr Tab kTabs[] = {Tab::Home, Tab::Leaderboard, Tab::DailyChallenge, Tab::Shop};
constexpr Tab kOtherPages[] = {Tab::Leaderboard, Tab::DailyChallenge, Tab::Shop};

// A missing button counts as not selected, so the search for the old page passes over it.
bool IsSelected(const UI::Base::Button* button) { return button != nullptr && button->State() == State::Selected; }

// Sets the button's state as work of the button, not waited for.
void StartState(UI::Base::Button* button, State state, bool force) {
  if (button != nullptr) button->StartTask(button->SetState(state, force));
}

}  // namespace

// Also the action that SwitchTo gives the back key, so a back press during a switch is ignored
// just like a tap.
void TapMenu::OnClickMainMenu() { StartTask(SwitchToHome()); }
void TapMenu::OnClickLeaderboard() { StartTask(SwitchTo(Tab::Leaderboard)); }
void TapMenu::OnClickDailyChallenge() { StartTask(SwitchTo(Tab::DailyChallenge)); }
void TapMenu::OnClickShop() { StartTask(SwitchTo(Tab::Shop)); }

UI::Base::Button* TapMenu::ButtonOf(Tab tab) const {
  switch (tab) {
    case Tab::Home:
      return homeButton.Get();
    case Tab::Leaderboard:
      return leaderboardButton.Get();
    case Tab::DailyChallenge:
      return dailyChallengeButton.Get();
    case Tab::Shop:
      return shopButton.Get();
  }
  return nullptr;
}

// Only the leaderboard and the daily challenge take a side; home and shop ignore isLeft. A page
// that is not set completes at once, so the switch carries on without it.
Engine::Task<void> TapMenu::HidePage(Tab tab, bool isLeft) {
  switch (tab) {
    case Tab::Home:
      if (UI::UIElement* home = homeElement.Get()) co_await home->Hide();
      break;
    case Tab::Leaderboard:
      if (Leaderboard* page = leaderboardElement.Get()) co_await page->Hide(isLeft);
      break;
    case Tab::DailyChallenge:
      if (DailyChallenge* page = dailyChallengeElement.Get()) co_await page->Hide(isLeft);
      break;
    case Tab::Shop:
      if (Shop* page = shopElement.Get()) co_await page->Hide();
      break;
  }
}

Engine::Task<void> TapMenu::ShowPage(Tab tab, bool isLeft) {
  switch (tab) {
    case Tab::Home:
      if (UI::UIElement* home = homeElement.Get()) co_await home->Show();
      break;
    case Tab::Leaderboard:
      if (Leaderboard* page = leaderboardElement.Get()) co_await page->Show(isLeft);
      break;
    case Tab::DailyChallenge:
      if (DailyChallenge* page = dailyChallengeElement.Get()) co_await page->Show(isLeft);
      break;
    case Tab::Shop:
      if (Shop* page = shopElement.Get()) co_await page->Show();
      break;
  }
}

Engine::Task<void> TapMenu::SwitchTo(Tab tab) {
  // Home is refused here because its switch clears the back key and restarts the idle loop, which
  // SwitchToHome does.
  if (waitingAnimation || tab == Tab::Home) co_return;
  const Engine::WeakRef<TapMenu> self(this);
  if (tab == Tab::Leaderboard) {
    if (TutorialManager* tutorial = TutorialManager::Instance()) {
      tutorial->StartTask(tutorial->HideTutorial(std::string(TutorialStepIds::LeaderboardOpen)));
    }
  }
  if (GameModeButtonAnimations* idle = gameModeButtonAnimations.Get()) idle->Stop();
  if (Events::ButtonManager* buttons = Events::ButtonManager::Instance()) {
    buttons->AddEventToBackButton(Events::BackAction::Of(this, &TapMenu::OnClickMainMenu));
  }
  // No wait lies between the test at the top and this line, so two presses cannot both get
  // through.
  waitingAnimation = true;

  // The current page: home first, then the other pages in tab order, the chosen one left out.
  bool isLeft = false;
  // From DailyChallenge (2) to Leaderboard (1), 1 > 2 is false, so the old page leaves to the
  // right; 2 > 1 is true, so the new one enters from the left. When no other tab is selected,
  // nothing is hidden and isLeft stays false.
  for (const Tab candidate : kTabs) {
    if (candidate == tab || !IsSelected(ButtonOf(candidate))) continue;
    // The old page leaves to the left when the new one lies to its right, and the new one then
    // enters from the left when the old one lies to its right.
    co_await HidePage(candidate, tab > candidate);
    // The menu may be destroyed while the page slides, so no member is touched before this check.
    // The old button turns Active only after its page has gone.
    if (!self) co_return;
    StartState(ButtonOf(candidate), State::Active, false);
    isLeft = candidate > tab;
    break;
  }
  StartState(ButtonOf(tab), State::Selected, false);
  co_await ShowPage(tab, isLeft);
  if (!self) co_return;
  waitingAnimation = false;
}

Engine::Task<void> TapMenu::SwitchToHome() {
  if (waitingAnimation) co_return;
  const Engine::WeakRef<TapMenu> self(this);
  // Removes whatever SwitchTo has registered, however many tabs were visited since home, so the
  // bar's own action does not stay on the back key there.
  if (Events::ButtonManager* buttons = Events::ButtonManager::Instance()) buttons->ClearBackButtonAllActions();
  waitingAnimation = true;
  for (const Tab candidate : kOtherPages) {
    if (!IsSelected(ButtonOf(candidate))) continue;
    // Home is the leftmost tab, so the old page always leaves to the right and no comparison is
    // needed.
    co_await HidePage(candidate, false);
    if (!self) co_return;
    StartState(ButtonOf(candidate), State::Active, false);
    break;
  }
  StartState(homeButton.Get(), State::Selected, false);
  co_await ShowPage(Tab::Home, false);
  if (!self) co_return;
  waitingAnimation = false;
  // The idle loop starts only once the home page has fully shown, the counterpart of the stop in
  // SwitchTo.
  if (GameModeButtonAnimations* idle = gameModeButtonAnimations.Get()) idle->Play();
}

// Does not look at waitingAnimation, so it also runs during a switch. The hides are started as
// tasks of their pages and not waited for, so they run side by side and the call returns at once.
void TapMenu::ForceClickMainMenu() {
  if (Leaderboard* page = leaderboardElement.Get()) page->StartTask(page->ForceHide());
  if (DailyChallenge* page = dailyChallengeElement.Get()) page->StartTask(page->ForceHide());
  if (Shop* page = shopElement.Get()) page->StartTask(page->ForceHide());
  // A game mode started while another page showed left the home page hidden: with the bar back on
  // home, its page comes back too.
  UI::UIElement* home = homeElement.Get();
  // A home page that is already active is left alone, so it is not shown a second time.
  if (home != nullptr && !home->GetNode()->ActiveSelf()) home->StartTask(home->ForceShow());
  StartState(homeButton.Get(), State::Selected, true);
  if (GameModeButtonAnimations* idle = gameModeButtonAnimations.Get()) idle->Play();
}

}  // namespace Fenra
