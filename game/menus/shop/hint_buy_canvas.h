#pragma once

#include "engine/event.h"
#include "engine/object.h"
#include "engine/task.h"
#include "game/data/enums.h"
#include "engine/singleton_behaviour.h"

#include <functional>
#include <vector>

namespace Engine {
class Node;
namespace UI {
class Text;
class Image;
}  // namespace UI
}  // namespace Engine
namespace Fenra::UI {
class UIElement;
namespace Base {
class Button;
}
}  // namespace Fenra::UI

namespace Fenra {

// The popup in which the player gets more of one hint booster: one for its coin price, ten for the
// ten-hint price, or one for a rewarded ad. When the player's coins, even with the shop-return
// coin offer, stay below the single price, the ad option also takes every coin the player has, and
// the popup shows those coins beside it. Coins short for a purchase open the shop on its Special
// section over the popup. One instance.
class HintBuyCanvas final : public SingletonBehaviour<HintBuyCanvas, SingleInstanceRule::FirstWins> {
 public:
  static HintBuyCanvas* Instance() { return instance; }

  // Prefab set-up.
  Engine::WeakRef<UI::Base::Button> buyRewarded;
  Engine::WeakRef<UI::Base::Button> buy1;
  Engine::WeakRef<UI::Base::Button> buy10;
  Engine::WeakRef<Engine::UI::Image> bigIcon;
  std::vector<Engine::WeakRef<Engine::UI::Image>> smallIcons;
  // The hint shown last.
  ItemType targetType = ItemType::Hint_Remove;
  Engine::WeakRef<Engine::UI::Text> hintName;
  Engine::WeakRef<Engine::UI::Text> hintInfo;
  Engine::WeakRef<UI::UIElement> uiElement;
  // The coins the ad option would take ("+" and the count, or empty), with a coin icon shown only
  // while there are such coins.
  Engine::WeakRef<Engine::UI::Text> rewardedPlusText;
  Engine::WeakRef<Engine::Node> rewardedPlusCoinIcon;
  // True while a choice is served; further presses do nothing. Stays true after a successful
  // choice until the next Show, so a late press on the closing popup does nothing either.
  bool playingAnimation = false;
  // Run each time the popup hides (set by the screen that hosts it).
  std::function<void()> onHide;

  // Whether a rewarded ad for a hint also takes the player's coins: they have some, and even with
  // the shop-return coin amount they stay below the hint's single price.
  static bool AdTakesCoins(int coins, int shopReturnCoins, int price);

  bool IsShowing() const;
  // Opens the popup for a hint booster: hides the banner, fills the hint's name, description and
  // pictures, the coins the ad option would take and the two coin prices, starts the show and
  // pushes Hide onto the back-key stack. While the popup is open (or for an item that is no hint
  // booster) it does nothing. The coins beside the ad option follow the wallet while it is open.
  void Show(ItemType type);
  // Runs onHide, removes the back-key action and starts the hide; nothing when it is not open.
  void Hide();

  // The coin purchases: with enough coins, adds one (ten) of the hint, takes the price and closes;
  // otherwise opens the shop on Special and stays open for another try. No analytics event.
  void OnClickBuy1() { Buy(1); }
  void OnClickBuy10() { Buy(10); }
  // The ad option: on a rewarded ad, takes the coins (by the rule as it stands then), adds one of
  // the hint, logs the hint's rewarded events and closes; any other outcome changes nothing. Runs
  // on as work of this component.
  void OnClickRewardedBuy();

 private:
  void Buy(int count);
  // The ad for the hint chosen in the show numbered `show`; the reward goes to that hint even when
  // the popup was closed meanwhile, but only a popup still in that show is closed by it.
  Engine::Task<void> WatchAdFor(ItemType type, int show);
  // The coins beside the ad option, by the wallet and the remote amount of now.
  void UpdateRewardedPlus();

  bool isOpen_ = false;
  // Counts the shows, so an ad's answer knows whether the popup it was asked from is still open.
  int shows_ = 0;
  Engine::Subscription walletSubscription_;
};

}  // namespace Fenra
