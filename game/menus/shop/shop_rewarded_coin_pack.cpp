/*
 * Pays coins for a watched ad: a press starts Claim, which reads the amount, waits for the ad and
 * hands the coins to FlyReward as icons. The label and the payout read the same configured amount.
 */
#include "game/menus/shop/shop_rewarded_coin_pack.h"

#include "engine/ui/text.h"
#include "game/ads/my_ad_manager.h"
#include "game/core/remote_config_manager.h"
#include "game/menus/shop/shop_rewards.h"

#include <string>

namespace Fenra {

using FenraStudio::FenraLibs::AdsManager::CustomizableScripts::MyAdManager;

void ShopRewardedCoinPack::OnEnable() {
  if (Engine::UI::Text* text = countText.Get()) text->SetText(std::to_string(ShopRewards::ShopReturnRewardedCoin()));
}

void ShopRewardedCoinPack::OnClick() { StartTask(Claim()); }

Engine::Task<void> ShopRewardedCoinPack::Claim() {
  const Engine::WeakRef<ShopRewardedCoinPack> self(this);
  reward = ShopRewards::ShopReturnRewardedCoin();
  Engine::Task<RewardedAdResult> ad = MyAdManager::ShowRewardedAdAsync();
  const RewardedAdResult result = co_await ad;
  // The pack may be destroyed while the ad runs, so self is tested before any member is used.
  if (!self || result != RewardedAdResult::Rewarded) co_return;
  if (RemoteConfigManager* remote = RemoteConfigManager::Instance()) remote->TotalShopRewardedEvent();
  // A reward of 50 flies 50 / 5 = 10 icons worth 5 coins each.
  Engine::Task<void> flown =
      ShopRewards::FlyReward(ItemType::Coin, claimParticleStartPosition, reward / kCoinsPerIcon, kCoinsPerIcon);
  co_await flown;
}

}  // namespace Fenra
