#pragma once

#include "engine/component.h"
#include "engine/object.h"
#include "engine/task.h"
#include "game/data/enums.h"

#include <functional>

namespace Fenra::UI::Base {
class Button;
}

namespace Fenra {

// The row of six board tabs at the top of the leaderboard page. Exactly one tab looks selected; a
// press moves the selected look to the pressed tab and tells the owner page first that the old
// board is to go (onHideTab) and then which board is to come (onShowTab). It keeps no board data.
//
// A press is ignored while a change runs its button animations (waitingAnimation) and while the
// owner holds canClick false. A press on the tab already selected runs the whole change again, so
// the owner reloads that board.
class LeaderboardTapMenu : public Engine::Component {
 public:
  // Prefab set-up: the tab buttons, each with an Active and a Selected look.
  Engine::WeakRef<UI::Base::Button> currentRankButton;
  Engine::WeakRef<UI::Base::Button> historyButton;
  Engine::WeakRef<UI::Base::Button> scienceButton;
  Engine::WeakRef<UI::Base::Button> geographyButton;
  Engine::WeakRef<UI::Base::Button> moviesButton;
  Engine::WeakRef<UI::Base::Button> sportsButton;

  // True while a tab change runs its button animations.
  bool waitingAnimation = false;
  // The tab chosen last.
  LeaderboardTab selectedTab = LeaderboardTab::Current;
  // Set by the owner page; either may be empty. The menu never clears them.
  std::function<void()> onHideTab;
  std::function<void(LeaderboardTab)> onShowTab;
  // While false, tab presses are ignored (the owner sets it while a board loads).
  bool canClick = true;

  // The presses of the six tabs: return at once, the change runs on as work of this menu.
  void OnClickCurrentRank() { OnClickTab(LeaderboardTab::Current); }
  void OnClickHistory() { OnClickTab(LeaderboardTab::History); }
  void OnClickScience() { OnClickTab(LeaderboardTab::Science); }
  void OnClickMovies() { OnClickTab(LeaderboardTab::Movies); }
  void OnClickSports() { OnClickTab(LeaderboardTab::Sports); }
  void OnClickGeography() { OnClickTab(LeaderboardTab::Geography); }

  // Returns every selected tab button to its Active look, in the order current, history,
  // science, geography, movies, sports; buttons in other states are left alone.
  Engine::Task<void> HideAll();

  // The button of a tab, or null.
  UI::Base::Button* ButtonOf(LeaderboardTab tab) const;

 private:
  void OnClickTab(LeaderboardTab tab);
  Engine::Task<void> ChangeTab(LeaderboardTab tab);
};

}  // namespace Fenra
