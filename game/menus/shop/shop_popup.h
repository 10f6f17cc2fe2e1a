#pragma once

#include "engine/object.h"
#include "engine/task.h"
#include "game/menus/shop/shop_tab.h"
#include "engine/singleton_behaviour.h"

#include <vector>

namespace Engine::UI {
class RectTransform;
}
namespace Fenra::UI {
class UIElement;
}

namespace Fenra {

// The shop as a popup over the current screen, opened on one of its sections. Closing it brings
// up the shop-return offer; a Show completes only when both have closed. One instance.
class ShopPopup final : public SingletonBehaviour<ShopPopup, SingleInstanceRule::FirstWins> {
 public:
  static ShopPopup* Instance() { return instance; }

  // Real milliseconds the popup stays settled after its scroll before it waits for its close.
  static constexpr double kSettleMs = 250;
  // Seconds the content takes to scroll to the opened section.
  static constexpr float kScrollSeconds = 0.1f;

  // Prefab set-up: the popup, the scrolled content and one section per tab, in ShopTab order.
  Engine::WeakRef<UI::UIElement> showElement;
  Engine::WeakRef<Engine::UI::RectTransform> content;
  std::vector<Engine::WeakRef<Engine::UI::RectTransform>> rectTargets;

  // From Show until the popup and then the shop-return offer have closed.
  bool isShow = false;

  bool IsShowing() const;
  // The section the popup was opened on last.
  ShopTab CurrentTab() const { return currentTab_; }
  // Plays the appear sound, starts the popup's show and pushes Hide onto the back-key stack; two
  // frames later scrolls the content to the tab's section, settles for kSettleMs and completes
  // once the player has closed the popup and then the shop-return offer. While the popup is open
  // (isShow), a second Show completes at once without scrolling.
  Engine::Task<void> Show(ShopTab tab);
  // Show on one section, not waited for (for the shop's own buttons).
  void ShowSpecial();
  void ShowGold();
  void ShowTicket();
  void ShowHint();
  // The close button and the back key: removes the back-key action, hides the popup, then shows
  // the shop-return offer and waits for it to close, and only then ends isShow. Runs as work of
  // this component; a press while closing or closed does nothing more.
  void Hide();

 private:
  Engine::Task<void> Close();

  ShopTab currentTab_ = ShopTab::Special;
  bool closing_ = false;
};

}  // namespace Fenra
