#pragma once

#include "engine/component.h"
#include "engine/event.h"
#include "engine/object.h"
#include "engine/task.h"
#include "game/data/classes.h"
#include "game/data/enums.h"
#include "game/ui/events/listener_list.h"

#include <optional>
#include <vector>

namespace Engine {
class Node;
namespace UI {
class Image;
class Text;
}  // namespace UI
}  // namespace Engine
namespace Fenra::UI {
class UIElement;
}

namespace Fenra {

class LeaderboardTapMenu;
class LeaderboardUserSample;

// The leaderboard page of the main menu's tab bar: shows one board at a time, chosen by its tab
// menu. For the chosen tab it fetches the player's own entry and the top entries of the board,
// fills the fixed rows and the player's own row, and on the Current tab (the league of the
// player's popularity) ranks the top entries itself (LeaderboardRules::RankCurrentBoard).
//
// The page's node is inactive while the page is hidden: Show and ForceShow activate it, and each
// activation selects the Current tab and fetches its board again. When a board cannot be read
// (no login, a failed or throwing fetch) the connection-failed notice shows, onConnectionFailed is
// raised once the notice has closed, and the rows keep what they showed.
class Leaderboard : public Engine::Component {
 public:
  // True from the start of Show until the end of Hide.
  bool isActive = false;
  // The page content as it enters and leaves on the left and on the right side (prefab set-up).
  // Both drive the same node, so ForceHide of leftShow hides whichever showed it.
  Engine::WeakRef<UI::UIElement> leftShow;
  Engine::WeakRef<UI::UIElement> rightShow;
  // The page header, active while the page is shown.
  Engine::WeakRef<Engine::Node> headerObject;
  Engine::WeakRef<LeaderboardTapMenu> leaderboardTapMenu;
  // The rows, top to bottom: the most entries the page shows.
  std::vector<Engine::WeakRef<LeaderboardUserSample>> samples;
  Engine::WeakRef<UI::UIElement> samplesElement;
  Engine::WeakRef<UI::UIElement> loadingElement;
  // The title of the chosen board.
  Engine::WeakRef<UI::UIElement> selectedGroupElement;
  Engine::WeakRef<Engine::UI::Text> selectedGroupText;
  // The player's own row, apart from the list.
  Engine::WeakRef<LeaderboardUserSample> playerSample;
  // Images that show the player's league badge on the Current tab.
  std::vector<Engine::WeakRef<Engine::UI::Image>> badgeImages;
  // Raised after the connection-failed notice has closed.
  UI::Events::ListenerList<> onConnectionFailed;
  // The column captions: the perfect count (Current tab) and the league badge (category tabs).
  Engine::WeakRef<Engine::Node> perfectText;
  Engine::WeakRef<Engine::Node> leagueText;

  // Real milliseconds a successful fill holds before the rows come in.
  static constexpr double kFillHoldMs = 300;

  // Slides the page in from the left side (isLeft) or the right one.
  Engine::Task<void> Show(bool isLeft);
  // Slides the page out to the given side.
  Engine::Task<void> Hide(bool isLeft);
  Engine::Task<void> ForceShow();
  Engine::Task<void> ForceHide();

  // The tab menu's handlers: return at once, the work runs on as work of this page.
  void OnHideTab();
  void OnShowTab(LeaderboardTab tab);
  // Fetches the board of the tab and fills the rows (or takes the failure path).
  Engine::Task<void> InitSamples(LeaderboardTab tab);
  // Fills the rows and the player's row from a board as the server gave it: on the Current tab
  // the list is ranked first. Rows past the list are deactivated.
  void FillSamples(LeaderboardTab tab, std::vector<Classes::LeaderboardRecord> list,
                   Classes::LeaderboardRecord player);

 protected:
  // Also keeps the board's title in the selected language while the page is enabled.
  void OnEnable() override;
  void OnDisable() override;

 private:
  Engine::Task<void> HideTab();
  Engine::Task<void> ShowTab(LeaderboardTab tab);
  // The connection-failed notice, then onConnectionFailed.
  Engine::Task<void> FailToLoad();
  void ShowBoardTitle(LeaderboardTab tab);
  // The page's node and the content node it shows through leftShow and rightShow.
  void SetPageActive(bool active);

  // Tab changes whose old board is still going out.
  int hidingTabs_ = 0;
  // The tab whose title shows, once one does: written again on a language change.
  std::optional<LeaderboardTab> titledTab_;
  Engine::Subscription languageChanged_;
};

}  // namespace Fenra
