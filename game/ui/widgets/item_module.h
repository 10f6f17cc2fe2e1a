#pragma once

#include "engine/event.h"
#include "engine/object.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/data/enums.h"
#include "game/ui/ui_element.h"

namespace Fenra {

// The wallet counter of one item type on a screen: an icon and a label with the count. Icon
// flights (ItemParticleAnimationManager) land on the icon of the nearest active counter of their
// item.
//
// The label shows a displayed number of its own: it is read from the wallet when the counter is
// enabled and whenever the wallet reports a change of the counter's item while it is enabled
// (UpdateCount), and moved on by AddFakeCount while icons land, so the number can climb towards a
// count the wallet already holds.
class ItemModule : public Fenra::UI::UIElement {
 public:
  // The item this counter counts.
  ItemType type = ItemType::Coin;
  // Where flying icons land (scene data, usually a child of the counter).
  Engine::WeakRef<Engine::UI::RectTransform> icon;
  // The label that shows the number (scene data).
  Engine::WeakRef<Engine::UI::Text> countText;
  // When set, the counter offers its icon as the fallback target of its item's flights whenever
  // it is enabled.
  bool setReferenceParticleManager = false;

  // The number the label shows.
  int DisplayedCount() const { return displayedCount_; }
  // Shows the wallet's count of the item.
  void UpdateCount();
  // Adds to the shown number and redraws; the wallet does not change.
  void AddFakeCount(int count);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Redraw();

  int displayedCount_ = 0;
  Engine::Subscription walletChanged_;
};

}  // namespace Fenra
