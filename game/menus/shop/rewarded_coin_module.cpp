/*
 * Serves the coin offer as a set of cooperating coroutines. Show opens it and then polls isShow
 * frame by frame, while Hide, started by the close button or at the end of a paid watch, clears
 * that flag and so lets Show complete. hasClickWatch keeps a second ad from starting while one is
 * being served.
 */
#include "game/menus/shop/rewarded_coin_module.h"

#include "engine/awaiters.h"
#include "engine/ui/text.h"
#include "game/ads/my_ad_manager.h"
#include "game/core/remote_config_manager.h"
#include "game/core/sound_manager.h"
#include "game/menus/shop/shop_rewards.h"
#include "game/ui/ui_element.h"

#include <string>

namespace Fenra {

using FenraStudio::FenraLibs::AdsManager::CustomizableScripts::MyAdManager;

Engine::Task<void> RewardedCoinModule::Show() {
  if (isShow) co_return;
  if (Engine::UI::Text* text = coinCountText.Get()) {
    text->SetText("+" + std::to_string(ShopRewards::ShopReturnRewardedCoin()));
  }
  if (SoundManager* sounds = SoundManager::Instance()) sounds->PlaySFX(SoundType::SFX_UI_Appear_Generic);
  if (UI::UIElement* element = uiElement.Get()) StartTask(element->Show());
  if (UI::UIElement* panel = popupElement.Get()) StartTask(panel->Show());
  // Must be set before WaitUntilClosed starts, whose loop would otherwise end at once and complete
  // Show with the offer still open.
  isShow = true;
  hasClickWatch = false;
  Engine::Task<void> closed = WaitUntilClosed();
  co_await closed;
}

Engine::Task<void> RewardedCoinModule::Hide() {
  const Engine::WeakRef<RewardedCoinModule> self(this);
  if (UI::UIElement* panel = popupElement.Get()) StartTask(panel->Hide());
  if (UI::UIElement* element = uiElement.Get()) {
    Engine::Task<void> hidden = element->Hide();
    co_await hidden;
    if (!self) co_return;
  }
  // Cleared after the offer's hide has finished, so a Show during the closing animation still
  // counts as already open and returns. With no element there is nothing to wait for and the flag
  // drops straight away.
  isShow = false;
}

Engine::Task<void> RewardedCoinModule::WaitUntilClosed() {
  const Engine::WeakRef<RewardedCoinModule> self(this);
  // The weak reference is tested before isShow on every pass, since the component can be destroyed
  // between two frames.
  while (self && self->isShow) {
    co_await Engine::NextFrame();
  }
}

void RewardedCoinModule::OnClickClose() { StartTask(Hide()); }

void RewardedCoinModule::OnClickWatch() {
  if (hasClickWatch) return;
  hasClickWatch = true;
  StartTask(Watch());
}

Engine::Task<void> RewardedCoinModule::Watch() {
  const Engine::WeakRef<RewardedCoinModule> self(this);
  Engine::Task<RewardedAdResult> ad = MyAdManager::ShowRewardedAdAsync();
  const RewardedAdResult result = co_await ad;
  if (!self) co_return;
  if (result != RewardedAdResult::Rewarded) {
    // Frees the button for another try; after a rewarded ad the flag stays set until the next
    // Show.
    hasClickWatch = false;
    co_return;
  }
  const int amount = ShopRewards::ShopReturnRewardedCoin();
  if (RemoteConfigManager* remote = RemoteConfigManager::Instance()) remote->TotalShopReturnRewardedEvent();
  // The amount is split into icons of five coins: 50 coins give 50 / 5 = 10 icons.
  Engine::Task<void> flown =
      ShopRewards::FlyReward(ItemType::Coin, claimParticleStartPosition, amount / kCoinsPerIcon, kCoinsPerIcon);
  co_await flown;
  if (!self) co_return;
  OnClickClose();
}

}  // namespace Fenra
