#pragma once

#include "engine/object.h"
#include "game/data/enums.h"
#include "game/util/singleton_behaviour.h"

#include <functional>

namespace Engine::UI {
class Text;
class Image;
}  // namespace Engine::UI
namespace Fenra::UI {
class UIElement;
namespace Base {
class Button;
}
}  // namespace Fenra::UI

namespace Fenra {

// The popup in which the player buys more of one hint booster for coins. One instance.
class HintBuyCanvas final : public SingletonBehaviour<HintBuyCanvas, SingleInstanceRule::FirstWins> {
 public:
  static HintBuyCanvas* Instance() { return instance; }

  // Prefab set-up.
  Engine::WeakRef<UI::Base::Button> buy1;
  Engine::WeakRef<UI::Base::Button> buy10;
  Engine::WeakRef<Engine::UI::Image> bigIcon;
  Engine::WeakRef<Engine::UI::Text> hintName;
  Engine::WeakRef<Engine::UI::Text> hintInfo;
  Engine::WeakRef<UI::UIElement> uiElement;

  // The hint shown last.
  ItemType targetType = ItemType::Hint_Remove;
  // True while a purchase is being served; further presses wait for it.
  bool playingAnimation = false;
  // Run each time the popup hides (set by the screen that hosts it).
  std::function<void()> onHide;

  bool IsShowing() const;
  // Fills the popup for the hint (translated name and description, icon, single and ten-pack
  // coin prices on the two buy buttons), hides the banner, starts the show and pushes Hide onto
  // the back-key stack.
  void Show(ItemType type);
  // Runs onHide, removes the back-key action and starts the hide.
  void Hide();

  // The buy buttons: with enough coins, adds one (ten) of the hint, takes the price and closes;
  // otherwise leaves the popup open (the shop offer belongs to the shop screen).
  void OnClickBuy1() { Buy(1); }
  void OnClickBuy10() { Buy(10); }

 private:
  void Buy(int count);
};

}  // namespace Fenra
