#pragma once

#include "engine/component.h"
#include "engine/object.h"
#include "engine/task.h"
#include "game/menus/shop/shop_tab.h"

#include <vector>

namespace Engine {
class Node;
namespace UI {
class RectTransform;
}
}  // namespace Engine
namespace Fenra::UI {
class UIElement;
}

namespace Fenra {

// The shop page of the main menu's tab bar, its rightmost page.
class Shop : public Engine::Component {
 public:
  // Prefab set-up: the page content with its animations, the page header (active while the page
  // is shown) and the scrolling content panels.
  Engine::WeakRef<UI::UIElement> showElement;
  Engine::WeakRef<Engine::Node> headerObject;
  std::vector<Engine::WeakRef<Engine::UI::RectTransform>> contents;
  // The sections of the first content panel, in ShopTab order: where a tab press scrolls it.
  std::vector<Engine::WeakRef<Engine::UI::RectTransform>> rectTargets;

  // Real milliseconds from the start of the show to the completion of Show.
  static constexpr double kShowMs = 250;
  // Seconds a tab press takes to scroll the content to its section.
  static constexpr float kScrollSeconds = 0.1f;

  // Plays the sliding sound, shows the header and starts the show; completes kShowMs later,
  // however long the show's animations run.
  Engine::Task<void> Show();
  // Hides the page, then starts the shop-return offer (not waited for) and hides the header:
  // every time the player leaves the page.
  Engine::Task<void> Hide();
  // At once, without the offer.
  Engine::Task<void> ForceShow();
  Engine::Task<void> ForceHide();
  // Every content panel back to its start (anchored position 0, 0), whatever the tab.
  void ShowTab(ShopTab shopTab);
  // The shop tab menu's choice: scrolls the first content panel until the tab's section is at its
  // top, as the shop popup opens on a section.
  void ScrollTo(ShopTab shopTab);
};

}  // namespace Fenra
