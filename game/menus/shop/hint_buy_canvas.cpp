#include "game/menus/shop/hint_buy_canvas.h"

#include "engine/log.h"
#include "engine/node.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/ads/my_ad_manager.h"
#include "game/core/game_settings.h"
#include "game/core/localization_manager.h"
#include "game/core/remote_config_manager.h"
#include "game/core/resource_manager.h"
#include "game/data/item_extensions.h"
#include "game/data/wallet.h"
#include "game/menus/shop/shop_popup.h"
#include "game/ui/back_action.h"
#include "game/ui/base/button.h"
#include "game/ui/base/ui_state.h"
#include "game/ui/button_manager.h"
#include "game/ui/ui_element.h"
#include "game/util/guard.h"

#include <cstdint>
#include <optional>
#include <string>

namespace Fenra {

namespace {

using namespace Extensions::Database::ExtensionMethods;
using FenraStudio::FenraLibs::AdsManager::CustomizableScripts::MyAdManager;

std::string Translated(const std::string& text) {
  if (LocalizationManager* localization = LocalizationManager::Instance()) {
    return localization->GetTranslatedText(text);
  }
  return text;
}

bool IsHintBooster(ItemType type) {
  switch (type) {
    case ItemType::Hint_Remove:
    case ItemType::Hint_Double_Point:
    case ItemType::Hint_Extra_Move:
    case ItemType::Hint_Fifty_Fifty: return true;
    default: return false;
  }
}

int ShopReturnCoins() {
  const RemoteConfigManager* remote = RemoteConfigManager::Instance();
  return remote != nullptr ? remote->ShopReturnRewardedCoin : 0;
}

// The coins a rewarded ad for the hint takes now: all of them under the rule, else none.
bool AdTakesCoinsNow(ItemType type) {
  return HintBuyCanvas::AdTakesCoins(Count(ItemType::Coin), ShopReturnCoins(), Price(type));
}

}  // namespace

bool HintBuyCanvas::AdTakesCoins(int coins, int shopReturnCoins, int price) {
  // In 64 bits: a large remote amount must not wrap the sum below the price.
  return coins >= 1 && std::int64_t{coins} + shopReturnCoins < price;
}

bool HintBuyCanvas::IsShowing() const {
  const UI::UIElement* element = uiElement.Get();
  return element != nullptr && element->IsActive();
}

void HintBuyCanvas::Show(ItemType type) {
  UI::UIElement* element = uiElement.Get();
  if (element == nullptr) return Guard::Fail("HintBuyCanvas.Show", "the popup element is missing");
  if (!IsHintBooster(type)) {
    return Guard::Fail("HintBuyCanvas.Show", std::string(ToString(type)) + " is no hint booster");
  }
  // Already open: the popup keeps its hint, its labels and its one back-key entry.
  if (isOpen_ && element->IsActive()) return;
  Events::ButtonManager* buttons = Events::ButtonManager::Instance();
  // Open but hidden by someone else meanwhile: its old back-key entry goes before the new one.
  if (isOpen_ && buttons != nullptr) buttons->RemoveEventToBackButton(Events::BackAction::Of(this, &HintBuyCanvas::Hide));
  isOpen_ = true;
  ++shows_;

  MyAdManager::HideBanner();
  playingAnimation = false;
  targetType = type;
  if (Engine::UI::Text* name = hintName.Get()) name->SetText(Translated(GameSettings::GetItemName(type)));
  if (Engine::UI::Text* info = hintInfo.Get()) info->SetText(Translated(GameSettings::GetItemInfo(type)));
  if (ResourceManager* resources = ResourceManager::Instance()) {
    if (Engine::UI::Image* icon = bigIcon.Get()) {
      if (std::optional<std::string> sprite = resources->GetItemSprite("Buy_Big", type)) icon->SetSprite(*sprite);
    }
    const std::optional<std::string> small = resources->GetItemSprite("Buy_Small", type);
    for (const Engine::WeakRef<Engine::UI::Image>& entry : smallIcons) {
      Engine::UI::Image* image = entry.Get();
      if (image != nullptr && small) image->SetSprite(*small);
    }
  }
  UpdateRewardedPlus();
  const Engine::WeakRef<HintBuyCanvas> self(this);
  walletSubscription_ = Database::Wallet::Wallet::onChanged.Subscribe([self](ItemType changed) {
    HintBuyCanvas* popup = self.Get();
    if (popup != nullptr && changed == ItemType::Coin) popup->UpdateRewardedPlus();
  });
  if (UI::Base::Button* one = buy1.Get()) one->SetText(std::to_string(Price(type)), Enums::UI::State::Active);
  if (UI::Base::Button* ten = buy10.Get()) ten->SetText(std::to_string(TenPrice(type)), Enums::UI::State::Active);
  StartTask(element->Show());
  if (buttons != nullptr) buttons->AddEventToBackButton(Events::BackAction::Of(this, &HintBuyCanvas::Hide));
}

void HintBuyCanvas::Hide() {
  // Closed already (a second close press, the back key after the close button): onHide ran then.
  if (!isOpen_) return;
  isOpen_ = false;
  walletSubscription_ = {};
  if (onHide) onHide();
  if (Events::ButtonManager* buttons = Events::ButtonManager::Instance()) {
    buttons->RemoveEventToBackButton(Events::BackAction::Of(this, &HintBuyCanvas::Hide));
  }
  UI::UIElement* element = uiElement.Get();
  if (element == nullptr) return Guard::Fail("HintBuyCanvas.Hide", "the popup element is missing");
  StartTask(element->Hide());
}

void HintBuyCanvas::UpdateRewardedPlus() {
  const int coins = Count(ItemType::Coin);
  const bool takes = AdTakesCoinsNow(targetType);
  if (Engine::UI::Text* label = rewardedPlusText.Get()) label->SetText(takes ? "+" + std::to_string(coins) : "");
  if (Engine::Node* icon = rewardedPlusCoinIcon.Get()) icon->SetActive(takes);
}

void HintBuyCanvas::Buy(int count) {
  if (playingAnimation) return;
  playingAnimation = true;
  const int price = count == 10 ? TenPrice(targetType) : Price(targetType);
  if (price <= 0) {
    // No price known (no data store or no remote price): never hand out hints for nothing.
    Guard::Fail("HintBuyCanvas.Buy", "the hint has no price");
    playingAnimation = false;
    return;
  }
  if (Count(ItemType::Coin) >= price) {
    Add(targetType, count);
    Add(ItemType::Coin, -price);
    Hide();
    return;
  }
  if (ShopPopup* shop = ShopPopup::Instance()) StartTask(shop->Show(ShopTab::Special));
  playingAnimation = false;
}

void HintBuyCanvas::OnClickRewardedBuy() {
  if (playingAnimation) return;
  playingAnimation = true;
  StartTask(WatchAdFor(targetType, shows_));
}

Engine::Task<void> HintBuyCanvas::WatchAdFor(ItemType type, int show) {
  Engine::Task<RewardedAdResult> ad = MyAdManager::ShowRewardedAdAsync();
  const RewardedAdResult result = co_await ad;
  // The popup may have been closed (and opened again) while the ad ran.
  const bool sameShow = isOpen_ && shows_ == show;
  if (result != RewardedAdResult::Rewarded) {
    if (sameShow) playingAnimation = false;
    co_return;
  }
  // The player watched the ad: the hint is theirs, with the coin rule as it stands now.
  if (AdTakesCoinsNow(type)) SetCount(ItemType::Coin, 0);
  Add(type, 1);
  if (RemoteConfigManager* remote = RemoteConfigManager::Instance()) remote->BuyBoosterEvent(type);
  if (sameShow) Hide();
}

}  // namespace Fenra
