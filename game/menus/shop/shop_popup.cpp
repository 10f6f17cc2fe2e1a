#include "game/menus/shop/shop_popup.h"

#include "engine/awaiters.h"
#include "engine/log.h"
#include "engine/ui/rect_transform.h"
#include "game/core/sound_manager.h"
#include "game/ui/back_action.h"
#include "game/ui/button_manager.h"
#include "game/ui/ui_element.h"

#include <cstddef>

namespace Fenra {

bool ShopPopup::IsShowing() const {
  const UI::UIElement* element = uiElement.Get();
  return element != nullptr && element->IsActive();
}

Engine::Task<void> ShopPopup::Show(ShopTab tab) {
  Engine::WeakRef<UI::UIElement> element = uiElement;
  if (!element) {
    Engine::Log::Operation(Engine::LogLevel::Error, "ShopPopup.Show", "the popup element is missing");
    co_return;
  }
  if (!element->IsActive()) {
    if (SoundManager* sounds = SoundManager::Instance()) sounds->PlaySFX(SoundType::SFX_UI_Appear_Generic);
    StartTask(element->Show());
    if (Events::ButtonManager* buttons = Events::ButtonManager::Instance()) {
      buttons->AddEventToBackButton(Events::BackAction::Of(this, &ShopPopup::Hide));
    }
  }
  ScrollTo(tab);
  while (element && element->IsActive()) {
    co_await Engine::DelayMs(kPollMs);
  }
}

void ShopPopup::Hide() {
  if (Events::ButtonManager* buttons = Events::ButtonManager::Instance()) {
    buttons->RemoveEventToBackButton(Events::BackAction::Of(this, &ShopPopup::Hide));
  }
  UI::UIElement* element = uiElement.Get();
  if (element == nullptr) {
    Engine::Log::Operation(Engine::LogLevel::Error, "ShopPopup.Hide", "the popup element is missing");
    return;
  }
  StartTask(element->Hide());
}

void ShopPopup::ScrollTo(ShopTab tab) {
  currentTab_ = tab;
  const auto index = static_cast<std::size_t>(tab);
  Engine::UI::RectTransform* list = content.Get();
  Engine::UI::RectTransform* section = index < sections.size() ? sections[index].Get() : nullptr;
  if (list == nullptr || section == nullptr) return;
  // The content moves up until the section's top sits at the top of the list.
  Engine::Vector2 position = list->AnchoredPosition();
  position.y = -section->AnchoredPosition().y;
  list->SetAnchoredPosition(position);
}

}  // namespace Fenra
