#pragma once

#include "engine/event.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/task.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/data/enums.h"
#include "game/ui/animation/ui_animation.h"
#include "game/ui/ui_element.h"

namespace Fenra {

// The wallet counter of one item type on a screen: an icon and a label with the count. Icon
// flights (ItemParticleAnimationManager) land on the icon of the nearest active counter of their
// item.
//
// The label shows a displayed number of its own: it is read from the wallet when the counter is
// enabled and whenever the wallet reports a change of the counter's item while it is enabled
// (OnWalletChanged), and moved on by AddFakeCount while icons land, so the number can climb towards
// a count the wallet already holds. Each redraw plays the change animations, unless they are still
// playing from an earlier redraw. A ticket counter reads "n/max" while the wallet holds at most the
// maximum, and a yellow "8" turned on its side (an infinity sign) during a free-ticket period.
//
// Enabling a counter never shows it (the element's show-on-enable does not apply to counters).
class ItemModule : public Fenra::UI::UIElement {
 public:
  // The colour of the ticket texts during a free-ticket period.
  static constexpr Engine::Color kFreeTicketColor{1, 235.0f / 255.0f, 4.0f / 255.0f, 1};
  static constexpr Engine::Color kPlainColor{1, 1, 1, 1};
  // Draws the free-ticket sign on a label: an "8" turned a quarter round, which reads as infinity.
  static void DrawInfinity(Engine::UI::Text& label);

  // The item this counter counts.
  ItemType type = ItemType::Coin;
  // When set, the counter hides itself when it is enabled or redrawn by the wallet at a count of 0.
  bool hideOnZero = false;
  // When set, the counter offers its icon as the fallback target of its item's flights whenever
  // it is enabled.
  bool setReferenceParticleManager = true;
  // Where flying icons land (scene data, usually a child of the counter).
  Engine::WeakRef<Engine::UI::RectTransform> icon;
  // The label that shows the number (scene data; may be absent).
  Engine::WeakRef<Engine::UI::Text> countText;
  // Played together at each redraw (scene data; may be empty).
  Fenra::UI::Animation::UIAnimationList onCountChangeAnimations;

  // The number the label shows.
  int DisplayedCount() const { return displayedCount_; }
  // Shows the wallet's count of the item.
  void UpdateCount();
  // Adds to the shown number and redraws; the wallet does not change.
  void AddFakeCount(int count);

  // The wallet changed the count of `changed`: a change of this counter's item redraws it.
  virtual void OnWalletChanged(ItemType changed);
  // Draws `count` and plays the change animations; completes when they have finished, at once
  // when they were already playing or there are none.
  virtual Engine::Task<void> UpdatePoint(int count);

 protected:
  void OnEnable() final;
  void OnDisable() final;
  // Run after the counter's own enable step, and before its own disable step.
  virtual void OnCounterEnabled() {}
  virtual void OnCounterDisabled() {}

 private:
  // Sets the shown number and starts its redraw.
  void Show(int count);

  int displayedCount_ = 0;
  Engine::Subscription walletChanged_;
};

}  // namespace Fenra
