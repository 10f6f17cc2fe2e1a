/*
 * Turns a reward's count into flying icons and keeps the counter on screen in step with them.
 * Claim takes the paid amount off the shown number, each landing icon gives a part back, and a
 * final refresh settles it. The wallet has to be paid beforehand, because the landings use its
 * count as their ceiling.
 */
#include "game/menus/ranks/reward_group.h"

#include "engine/node.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/data/item_extensions.h"
#include "game/ui/item_particle_animation_manager.h"
#include "game/ui/widgets/item_module.h"
#include "game/util/guard.h"

#include <algorithm>
#include <functional>
#include <string>

namespace Fenra::UI::Modules::Ranks {
namespace {

using Extensions::Database::ExtensionMethods::Count;

// The wallet counter that owns the flight's landing point, when it counts this very item (hints
// land on the coin counter, which they must not move).
ItemModule* CounterOf(Engine::UI::RectTransform* target, ItemType type) {
  for (Engine::Node* node = target != nullptr ? target->GetNode() : nullptr; node != nullptr; node = node->Parent()) {
    // The first counter met on the way up ends the search, even one of another type.
    if (ItemModule* counter = node->GetComponent<ItemModule>()) return counter->type == type ? counter : nullptr;
  }
  return nullptr;
}

}  // namespace

int RewardGroup::IconCount(ItemType type, int count) {
  if (count <= 0) return 0;
  return type == ItemType::Coin ? count / kCoinsPerIcon : count;
}

int RewardGroup::PerIcon(ItemType type) { return type == ItemType::Coin ? kCoinsPerIcon : 1; }

void RewardGroup::Initialize(int newCount) {
  count = newCount;
  if (Engine::UI::Text* label = countText.Get()) {
    label->SetText(type == ItemType::Coin ? std::to_string(count) : "x" + std::to_string(count));
  }
}

Engine::Task<void> RewardGroup::Claim() {
  ItemParticleAnimationManager* flights = ItemParticleAnimationManager::Instance();
  Engine::UI::RectTransform* start = icon.Get();
  if (flights == nullptr || start == nullptr) {
    Guard::Warn("RewardGroup.Claim", "there is no flight manager or no start icon; nothing flies");
    co_return;
  }
  const ItemType item = type;
  const Engine::WeakRef<ItemModule> counter(CounterOf(flights->FindTarget(item, *start), item));
  // Set back by no more than is shown: with 25 coins to claim and 12 shown, it drops by 12 rather
  // than 20 and stops at zero.
  if (ItemModule* shown = counter.Get()) shown->AddFakeCount(-std::min(Paid(item, count), shown->DisplayedCount()));
  const int perIcon = PerIcon(item);
  // Never past what the wallet holds, whatever else changed the counter meanwhile.
  std::function<void()> landed = [counter, item, perIcon] {
    // The callback holds copies and a weak counter, so a landing depends neither on this component
    // nor on the counter still existing.
    ItemModule* shown = counter.Get();
    if (shown == nullptr) return;
    const int missing = Count(item) - shown->DisplayedCount();
    // With 10 per icon and only 4 missing, this landing adds 4.
    if (missing > 0) shown->AddFakeCount(std::min(perIcon, missing));
  };
  Engine::Task<void> flight =
      flights->PlayAnimation(item, start, nullptr, IconCount(item, count), {}, {}, std::move(landed));
  co_await flight;
  if (ItemModule* shown = counter.Get()) shown->UpdateCount();
}

}  // namespace Fenra::UI::Modules::Ranks
