/*
 * Runs a tab press as one coroutine. OnClickTab turns the press away or raises waitingAnimation
 * and starts ChangeTab, which calls the owner's hide handler, clears the old look through HideAll,
 * selects the pressed button and calls the show handler. The flag goes up before the task starts,
 * so a second press cannot start a change while the first one is still animating.
 */
#include "game/menus/leaderboard/leaderboard_tap_menu.h"

#include "game/ui/base/button.h"
#include "game/ui/base/ui_state.h"

#include <array>

namespace Fenra {

UI::Base::Button* LeaderboardTapMenu::ButtonOf(LeaderboardTab tab) const {
  switch (tab) {
    case LeaderboardTab::Current: return currentRankButton.Get();
    case LeaderboardTab::History: return historyButton.Get();
    case LeaderboardTab::Science: return scienceButton.Get();
    case LeaderboardTab::Movies: return moviesButton.Get();
    case LeaderboardTab::Sports: return sportsButton.Get();
    case LeaderboardTab::Geography: return geographyButton.Get();
  }
  // A value outside the six tabs ends here. ChangeTab then selects no button, but still stores the
  // tab and calls onShowTab.
  return nullptr;
}

void LeaderboardTapMenu::OnClickTab(LeaderboardTab tab) {
  if (waitingAnimation || !canClick) return;
  waitingAnimation = true;
  StartTask(ChangeTab(tab));
}

Engine::Task<void> LeaderboardTapMenu::ChangeTab(LeaderboardTab tab) {
  // The handler may replace itself while it runs: call a copy.
  if (const std::function<void()> hide = onHideTab) hide();
  Engine::Task<void> hidden = HideAll();
  co_await hidden;
  // Stored after the wait, so selectedTab still names the old tab while onHideTab and HideAll run.
  selectedTab = tab;
  if (UI::Base::Button* button = ButtonOf(tab)) {
    Engine::Task<void> selected = button->SetState(Enums::UI::State::Selected, false);
    co_await selected;
  }
  // Lowered before the show handler runs, so the handler may set canClick for its own loading
  // without this flag blocking presses as well.
  waitingAnimation = false;
  if (const std::function<void(LeaderboardTab)> show = onShowTab) show(selectedTab);
}

Engine::Task<void> LeaderboardTapMenu::HideAll() {
  const std::array<Engine::WeakRef<UI::Base::Button>, 6> buttons = {currentRankButton, historyButton, scienceButton,
                                                                    geographyButton,   moviesButton,  sportsButton};
  for (const Engine::WeakRef<UI::Base::Button>& ref : buttons) {
    UI::Base::Button* button = ref.Get();
    if (button == nullptr || button->State() != Enums::UI::State::Selected) continue;
    Engine::Task<void> change = button->SetState(Enums::UI::State::Active, false);
    co_await change;
  }
}

}  // namespace Fenra
