#include "game/menus/shop/hint_buy_canvas.h"

#include "engine/log.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/ads/my_ad_manager.h"
#include "game/core/game_settings.h"
#include "game/core/localization_manager.h"
#include "game/core/resource_manager.h"
#include "game/data/item_extensions.h"
#include "game/menus/shop/shop_popup.h"
#include "game/ui/back_action.h"
#include "game/ui/base/button.h"
#include "game/ui/base/ui_state.h"
#include "game/ui/button_manager.h"
#include "game/ui/ui_element.h"

#include <string>

namespace Fenra {

namespace {

std::string Translated(const std::string& text) {
  if (LocalizationManager* localization = LocalizationManager::Instance()) {
    return localization->GetTranslatedText(text);
  }
  return text;
}

}  // namespace

bool HintBuyCanvas::IsShowing() const {
  const UI::UIElement* element = uiElement.Get();
  return element != nullptr && element->IsActive();
}

void HintBuyCanvas::Show(ItemType type) {
  UI::UIElement* element = uiElement.Get();
  if (element == nullptr) {
    Engine::Log::Operation(Engine::LogLevel::Error, "HintBuyCanvas.Show", "the popup element is missing");
    return;
  }
  using namespace Extensions::Database::ExtensionMethods;
  FenraStudio::FenraLibs::AdsManager::CustomizableScripts::MyAdManager::HideBanner();
  playingAnimation = false;
  targetType = type;
  if (Engine::UI::Text* name = hintName.Get()) name->SetText(Translated(GameSettings::GetItemName(type)));
  if (Engine::UI::Text* info = hintInfo.Get()) info->SetText(Translated(GameSettings::GetItemInfo(type)));
  if (Engine::UI::Image* icon = bigIcon.Get()) {
    if (ResourceManager* resources = ResourceManager::Instance()) {
      if (std::optional<std::string> sprite = resources->GetItemSprite("Buy_Big", type)) icon->SetSprite(*sprite);
    }
  }
  if (UI::Base::Button* one = buy1.Get()) one->SetText(std::to_string(Price(type)), Enums::UI::State::Active);
  if (UI::Base::Button* ten = buy10.Get()) ten->SetText(std::to_string(TenPrice(type)), Enums::UI::State::Active);
  StartTask(element->Show());
  if (Events::ButtonManager* buttons = Events::ButtonManager::Instance()) {
    buttons->AddEventToBackButton(Events::BackAction::Of(this, &HintBuyCanvas::Hide));
  }
}

void HintBuyCanvas::Hide() {
  if (onHide) onHide();
  if (Events::ButtonManager* buttons = Events::ButtonManager::Instance()) {
    buttons->RemoveEventToBackButton(Events::BackAction::Of(this, &HintBuyCanvas::Hide));
  }
  UI::UIElement* element = uiElement.Get();
  if (element == nullptr) {
    Engine::Log::Operation(Engine::LogLevel::Error, "HintBuyCanvas.Hide", "the popup element is missing");
    return;
  }
  StartTask(element->Hide());
}

void HintBuyCanvas::Buy(int count) {
  if (playingAnimation) return;
  playingAnimation = true;
  using namespace Extensions::Database::ExtensionMethods;
  const int price = count == 10 ? TenPrice(targetType) : Price(targetType);
  if (price <= 0) {
    // No price known (no data store or no remote price): never hand out hints for nothing.
    Engine::Log::Operation(Engine::LogLevel::Error, "HintBuyCanvas.Buy", "the hint has no price");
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

}  // namespace Fenra
