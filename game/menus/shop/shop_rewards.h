#pragma once

#include "engine/object.h"
#include "engine/task.h"
#include "game/data/enums.h"

namespace Engine::UI {
class RectTransform;
}

// What the shop's rewarded offers share: the coin amount they offer and the flight that pays a
// reward icon by icon.
namespace Fenra::ShopRewards {

// Coins per rewarded ad of the shop-return offer and the shop's coin pack: the remote value
// ShopReturnRewardedCoin; 0 (logged) without the remote configuration.
int ShopReturnRewardedCoin();

// Flies `icons` icons of the item from the start to the item's counter and adds `perIcon` of the
// item as each one lands; completes when the last has landed. No icon flies for a count below 1.
// Without the flight manager the whole amount is added at once (logged), so no reward is lost.
Engine::Task<void> FlyReward(ItemType type, Engine::WeakRef<Engine::UI::RectTransform> start, int icons, int perIcon);

}  // namespace Fenra::ShopRewards
