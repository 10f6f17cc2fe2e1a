#pragma once

#include "engine/component.h"
#include "engine/object.h"
#include "engine/task.h"
#include "game/menus/shop/shop_tab.h"

#include <functional>

namespace Fenra::UI::Base {
class Button;
}

namespace Fenra {

// The shop's four section tabs: the button of the section chosen last is Selected, the others
// Active. A change runs the buttons' state animations; presses during a change are ignored.
class ShopTapMenu : public Engine::Component {
 public:
  // Prefab set-up.
  Engine::WeakRef<UI::Base::Button> specialPacksButton;
  Engine::WeakRef<UI::Base::Button> goldPacksButton;
  Engine::WeakRef<UI::Base::Button> ticketPacksButton;
  Engine::WeakRef<UI::Base::Button> hintPacksButton;

  // True while a change runs its button animations.
  bool waitingAnimation = false;
  ShopTab selectedTab = ShopTab::Special;
  // Called at the start of a change, and with the new tab at its end; may be empty.
  std::function<void()> onHideTab;
  std::function<void(ShopTab)> onShowTab;
  // While false, presses are ignored.
  bool canClick = true;

  // The buttons' presses: each changes to its tab (also to the selected one, whose button goes to
  // Active and back to Selected) unless a change runs or canClick is off. They return at once.
  void OnClickSpecial();
  void OnClickGoldPacks();
  void OnClickTickets();
  void OnClickHints();

  // Every Selected button to Active, in the order special, gold, ticket, hint, each waited for.
  Engine::Task<void> HideAll();

 private:
  void Change(ShopTab tab, Engine::WeakRef<UI::Base::Button> button);
  Engine::Task<void> RunChange(ShopTab tab, Engine::WeakRef<UI::Base::Button> button);
};

}  // namespace Fenra
