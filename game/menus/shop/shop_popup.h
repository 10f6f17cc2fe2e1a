#pragma once

#include "engine/object.h"
#include "engine/task.h"
#include "game/menus/shop/shop_tab.h"
#include "game/util/singleton_behaviour.h"

#include <vector>

namespace Engine::UI {
class RectTransform;
}
namespace Fenra::UI {
class UIElement;
}

namespace Fenra {

// The shop as a popup over the current screen, opened on one of its sections. One instance.
class ShopPopup final : public SingletonBehaviour<ShopPopup, SingleInstanceRule::FirstWins> {
 public:
  static ShopPopup* Instance() { return instance; }

  // How often an open popup is looked at, in real milliseconds.
  static constexpr double kPollMs = 10;

  // Prefab set-up: the popup, the scrolled content and one section per tab, in ShopTab order.
  Engine::WeakRef<UI::UIElement> uiElement;
  Engine::WeakRef<Engine::UI::RectTransform> content;
  std::vector<Engine::WeakRef<Engine::UI::RectTransform>> sections;

  bool IsShowing() const;
  // The section the list was scrolled to last.
  ShopTab CurrentTab() const { return currentTab_; }
  // Plays the appear sound, shows the popup, scrolls the list to the tab's section and pushes
  // Hide onto the back-key stack; completes once the player has closed the popup. Already shown:
  // scrolls and then waits for the same close.
  Engine::Task<void> Show(ShopTab tab);
  // Removes its back-key action and hides the popup (as work of this component).
  void Hide();

 private:
  void ScrollTo(ShopTab tab);

  ShopTab currentTab_ = ShopTab::Special;
};

}  // namespace Fenra
