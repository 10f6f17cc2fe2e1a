#pragma once

#include "engine/component.h"
#include "engine/object.h"
#include "engine/task.h"
#include "game/data/enums.h"

namespace Engine::UI {
class RectTransform;
class Text;
}  // namespace Engine::UI

namespace Fenra::UI::Modules::Ranks {

// One reward icon of a rank row with its count. Its claim flies the reward's icons into the
// wallet counters; the wallet has been paid by the row before the flight starts, so the flight only
// moves the counter's shown number towards what the wallet already holds.
class RewardGroup : public Engine::Component {
 public:
  // Coins fly as icons of this many coins.
  static constexpr int kCoinsPerIcon = 10;

  // Prefab set-up.
  ItemType type = ItemType::Coin;
  Engine::WeakRef<Engine::UI::Text> countText;
  // Where the reward's flight starts.
  Engine::WeakRef<Engine::UI::RectTransform> icon;
  // The count shown, set by Initialize.
  int count = 0;

  // The icons a reward of the type and count flies: count / 10 for coins (none below 10), one per
  // item otherwise; and what each landing icon moves the counter on by.
  static int IconCount(ItemType type, int count);
  static int PerIcon(ItemType type);
  // What a claim pays: what its icons carry, so coins come in whole tens (25 coins pay 20).
  static int Paid(ItemType type, int count) { return IconCount(type, count) * PerIcon(type); }

  // Shows the count: the bare number for coins, "x" and the number for every other type.
  void Initialize(int newCount);
  // Flies the reward's icons from `icon` to the nearest counter of the type (boosters land on the
  // coin counter); completes when the last has landed. The counter of the reward's own type is
  // set back by the reward when the flight starts, climbs with each landing icon and shows the
  // wallet's count once the flight is over.
  Engine::Task<void> Claim();
};

}  // namespace Fenra::UI::Modules::Ranks
