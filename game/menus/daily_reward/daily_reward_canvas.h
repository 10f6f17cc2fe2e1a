#pragma once

#include "engine/date_time.h"
#include "engine/object.h"
#include "engine/task.h"
#include "game/ui/animation/ui_animation.h"
#include "engine/singleton_behaviour.h"

#include <vector>

namespace Engine {
class Node;
class RandomSource;
namespace UI {
class Canvas;
class RectTransform;
class Text;
}  // namespace UI
}  // namespace Engine
namespace Fenra {
class ItemModule;
namespace UI {
class UIElement;
namespace Base {
class Button;
}
}  // namespace UI
}  // namespace Fenra

namespace Fenra::UI::DailyReward {

// The daily gift, offered by the main menu's arrival at most once per 23 hours: three face-down
// cards hold the three remote coin amounts in random order. The player turns one; all three are
// then revealed, and the player claims the turned card's coins, or all three after a rewarded ad.
// Closing without a claim keeps the gift for the next arrival. One instance.
//
// A claim is saved before anything flies: the coins and the claim time go to the saved
// preferences in one flush when the coin icons start, so a quit during the flight loses nothing
// and cannot bring the gift back. The icons only move the popup's coin counter up as they land.
class DailyRewardCanvas final : public SingletonBehaviour<DailyRewardCanvas, SingleInstanceRule::FirstWins> {
 public:
  static DailyRewardCanvas* Instance() { return instance; }

  static constexpr int kCards = 3;
  static constexpr int kCoinsPerIcon = 5;
  static constexpr double kHoursBetweenGifts = 23;

  // True from an accepted Show until Hide.
  bool isActive = false;

  // Prefab set-up; each list holds one entry per card, in card order.
  Engine::WeakRef<UI::UIElement> uiElement;
  // The panel with the two claim buttons, shown once the cards are revealed.
  Engine::WeakRef<UI::UIElement> popupElement;
  // The sparkle of a turned card.
  std::vector<Engine::WeakRef<Engine::Node>> rewardParticles;
  // The face-down covers.
  std::vector<Engine::WeakRef<Engine::Node>> rewardsHidden;
  // The amounts.
  std::vector<Engine::WeakRef<Engine::UI::Text>> rewardTexts;
  Engine::WeakRef<UI::Base::Button> claimButton;
  Engine::WeakRef<UI::Base::Button> rewardedClaimButton;
  std::vector<Engine::WeakRef<UI::Base::Button>> rewardButtons;
  // Where each card's coin icons start.
  std::vector<Engine::WeakRef<Engine::UI::RectTransform>> coinStartPositions;
  // Played when the cards appear.
  UI::Animation::UIAnimationList frontAnimations;
  // The turn of each card.
  UI::Animation::UIAnimationList backAnimations;
  // The coin counter's canvas: sorted on its own order, above the popup, while coins fly.
  Engine::WeakRef<Engine::UI::Canvas> coinModuleCanvas;
  // The coin counter the claim counts up on as the icons land (may be absent).
  Engine::WeakRef<ItemModule> coinModule;

  // The three amounts in card order (empty until the first Show), and the turned card (-1 none).
  std::vector<int> rewards;
  int selectedReward = -1;

  // Whether a gift is due at `now` after a claim at `last`: 23 hours or more have passed.
  static bool IsDue(Engine::DateTime last, Engine::DateTime now);
  // The amounts ordered by their keys, stably: equal keys keep the amounts' own order.
  static std::vector<int> OrderByKeys(const std::vector<int>& amounts, const std::vector<int>& keys);
  // The amounts in a random card order: a key from 0 to 4 for each, in turn, from the source.
  static std::vector<int> Shuffle(const std::vector<int>& amounts, Engine::RandomSource& random);

  // Opens the popup with three new face-down cards when the gift is due; returns at once. Does
  // nothing while the popup is open. A last claim later than the clock (the clock was turned
  // back) is taken as a claim now, so the gift is due 23 hours from now.
  void Show();
  // Closes the popup (also from the back key while it is open); nothing when it is not open.
  void Hide();

  // The cards: turn card 0, 1 or 2.
  void OnClickReward1();
  void OnClickReward2();
  void OnClickReward3();
  // Turns the card, then reveals the others and shows the claim buttons. Only the first turn of
  // a show does anything.
  Engine::Task<void> OnSelectReward(int index);
  // Turns the cards other than `index` and reveals every amount.
  Engine::Task<void> ShowAll(int index);
  // The turned card's coins.
  void OnClickClaim();
  // All three cards' coins after a rewarded ad; any other outcome lets the player choose again.
  void OnClickRewardedClaim();
  void OnClickClose();

 private:
  // Whether the popup is still in the show numbered `show`.
  bool InShow(int show) const { return isActive && shows_ == show; }
  void SetClaimButtonsClickable(bool clickable);
  void SetClaimButtonsShown(bool shown);
  void SetCoinCanvasRaised(bool raised);
  // Saves the claim time and adds the coins to the wallet, in one flush.
  static void SaveClaim(int coins);
  // The icons of one card's coins; each landing moves the coin counter on by its share.
  Engine::Task<void> FlyCoins(int card);
  // The popup element's show, after a hide still running; and its hide.
  Engine::Task<void> OpenElement(int show);
  Engine::Task<void> CloseElement();
  Engine::Task<void> Claim(int show);
  Engine::Task<void> RewardedClaim(int show);

  // Counts the shows, so work started in one show stops once the popup has closed or opened again.
  int shows_ = 0;
  // From a claim press until the end of its show.
  bool claiming_ = false;
  // While the popup element's hide runs.
  bool hiding_ = false;
};

}  // namespace Fenra::UI::DailyReward
