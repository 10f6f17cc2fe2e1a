/*
 * Supplies the coin amount and the payout shared by the shop's rewarded offers. FlyReward hands
 * the flight manager a callback that adds one icon's worth, so the balance grows during the
 * flight.
 */
#include "game/menus/shop/shop_rewards.h"

#include "engine/ui/rect_transform.h"
#include "game/core/remote_config_manager.h"
#include "game/data/item_extensions.h"
#include "game/ui/item_particle_animation_manager.h"
#include "game/util/guard.h"

#include <algorithm>
#include <functional>

namespace Fenra::ShopRewards {

int ShopReturnRewardedCoin() {
  if (const RemoteConfigManager* remote = RemoteConfigManager::Instance()) return remote->ShopReturnRewardedCoin;
  return Guard::Fail("ShopRewards.ShopReturnRewardedCoin", "there is no remote configuration", 0);
}

Engine::Task<void> FlyReward(ItemType type, Engine::WeakRef<Engine::UI::RectTransform> start, int icons, int perIcon) {
  using Extensions::Database::ExtensionMethods::Add;
  // A negative count becomes 0, so neither path below adds anything for it.
  const int count = std::max(icons, 0);
  ItemParticleAnimationManager* flights = ItemParticleAnimationManager::Instance();
  if (flights == nullptr) {
    Guard::Warn("ShopRewards.FlyReward", "there is no flight manager; the reward is added at once");
    for (int i = 0; i < count; ++i) Add(type, perIcon);
    co_return;
  }
  // Captures by value, as it is handed on to the flight. Three icons of 5 add 5 three times, 15 in
  // all.
  std::function<void()> landed = [type, perIcon] { Add(type, perIcon); };
  Engine::Task<void> flight = flights->PlayAnimation(type, start.Get(), nullptr, count, {}, {}, std::move(landed));
  co_await flight;
}

}  // namespace Fenra::ShopRewards
