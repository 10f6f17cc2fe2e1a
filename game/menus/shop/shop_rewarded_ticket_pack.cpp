/*
 * Pays tickets for a watched ad: a press starts Claim, which waits for the ad's result and, if it
 * was rewarded, logs the event and flies the tickets.
 */
#include "game/menus/shop/shop_rewarded_ticket_pack.h"

#include "game/ads/my_ad_manager.h"
#include "game/core/remote_config_manager.h"
#include "game/menus/shop/shop_rewards.h"

namespace Fenra {

using FenraStudio::FenraLibs::AdsManager::CustomizableScripts::MyAdManager;

void ShopRewardedTicketPack::OnClick() { StartTask(Claim()); }

Engine::Task<void> ShopRewardedTicketPack::Claim() {
  const Engine::WeakRef<ShopRewardedTicketPack> self(this);
  Engine::Task<RewardedAdResult> ad = MyAdManager::ShowRewardedAdAsync();
  const RewardedAdResult result = co_await ad;
  // Any other result ends the claim with no event and no tickets.
  if (!self || result != RewardedAdResult::Rewarded) co_return;
  if (RemoteConfigManager* remote = RemoteConfigManager::Instance()) remote->TotalShopTicketRewardedEvent();
  Engine::Task<void> flown = ShopRewards::FlyReward(ItemType::Ticket, claimParticleStartPosition, reward, 1);
  co_await flown;
}

}  // namespace Fenra
