#pragma once

#include "engine/component.h"
#include "engine/object.h"
#include "engine/task.h"

namespace Fenra::UI {
class UIElement;
namespace Base {
class Button;
}
}  // namespace Fenra::UI

namespace Fenra {

class DailyChallenge;
class GameModeButtonAnimations;
class Leaderboard;
class Shop;

// The bar of four tabs at the bottom of the main menu: home, leaderboard, daily challenge and shop,
// each a button paired with a page. A switch slides the old page out and the new one in, on the
// sides the tab order gives, so the pages move like a strip; tab presses during a switch are
// ignored, and the back key returns from any other page to home.
class TapMenu : public Engine::Component {
 public:
  // The tab order, left to right.
  enum class Tab { Home = 0, Leaderboard = 1, DailyChallenge = 2, Shop = 3 };

  // Prefab set-up. A tab's button is Selected while its page is the current one, Active otherwise.
  Engine::WeakRef<UI::Base::Button> homeButton;
  Engine::WeakRef<UI::Base::Button> leaderboardButton;
  Engine::WeakRef<UI::Base::Button> dailyChallengeButton;
  Engine::WeakRef<UI::Base::Button> shopButton;
  Engine::WeakRef<UI::UIElement> homeElement;
  Engine::WeakRef<Leaderboard> leaderboardElement;
  Engine::WeakRef<DailyChallenge> dailyChallengeElement;
  Engine::WeakRef<Shop> shopElement;
  // The idle loop of the mode buttons: stopped when home is left, started when it is back.
  Engine::WeakRef<GameModeButtonAnimations> gameModeButtonAnimations;

  // True while a switch runs (also held by the main menu's arrival).
  bool waitingAnimation = false;

  // The tab buttons' presses; each switch runs on by itself.
  void OnClickMainMenu();
  void OnClickLeaderboard();
  void OnClickDailyChallenge();
  void OnClickShop();
  // Puts the bar on home at once: the other pages force-hidden, the home page force-shown when it
  // is hidden, the home button Selected with force, the idle loop started. The other buttons'
  // states are left as they are.
  void ForceClickMainMenu();

  // The switches themselves, complete when the new page has shown (or at once when ignored).
  Engine::Task<void> SwitchTo(Tab tab);
  Engine::Task<void> SwitchToHome();

 private:
  UI::Base::Button* ButtonOf(Tab tab) const;
  // Hides (shows) the tab's page, sliding to (from) the left side when isLeft and the page takes
  // a side; completes when the animation has finished.
  Engine::Task<void> HidePage(Tab tab, bool isLeft);
  Engine::Task<void> ShowPage(Tab tab, bool isLeft);
};

}  // namespace Fenra
