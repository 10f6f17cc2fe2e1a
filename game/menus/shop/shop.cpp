/*
 * Opens, closes and scrolls the shop page. Show and Hide animate the page and switch its header,
 * and Hide also brings up the free-coins offer; ForceShow and ForceHide change the same two parts
 * with neither sound nor offer.
 */
#include "game/menus/shop/shop.h"

#include "engine/awaiters.h"
#include "engine/node.h"
#include "engine/ui/rect_transform.h"
#include "game/core/sound_manager.h"
#include "game/menus/shop/rewarded_coin_module.h"
#include "game/menus/shop/shop_scroll.h"
#include "game/ui/ui_element.h"

namespace Fenra {

Engine::Task<void> Shop::Show() {
  if (SoundManager* sounds = SoundManager::Instance()) sounds->PlaySFX(SoundType::SFX_UI_QuestionsAnswers_Sliding);
  if (Engine::Node* header = headerObject.Get()) header->SetActive(true);
  if (UI::UIElement* element = showElement.Get()) StartTask(element->Show());
  // Completion follows this fixed delay, not the element's own show, which runs on as a separate
  // task.
  co_await Engine::DelayMs(kShowMs);
}

Engine::Task<void> Shop::Hide() {
  const Engine::WeakRef<Shop> self(this);
  if (UI::UIElement* element = showElement.Get()) {
    Engine::Task<void> hidden = element->Hide();
    co_await hidden;
    if (!self) co_return;
  }
  // Started as a task of the offer itself, so Hide does not wait for the player to close it. It
  // comes after the page has finished hiding, and the header goes last.
  if (RewardedCoinModule* offer = RewardedCoinModule::Instance()) offer->StartTask(offer->Show());
  if (Engine::Node* header = headerObject.Get()) header->SetActive(false);
}

Engine::Task<void> Shop::ForceShow() {
  if (Engine::Node* header = headerObject.Get()) header->SetActive(true);
  if (UI::UIElement* element = showElement.Get()) co_await element->ForceShow();
}

Engine::Task<void> Shop::ForceHide() {
  if (Engine::Node* header = headerObject.Get()) header->SetActive(false);
  if (UI::UIElement* element = showElement.Get()) co_await element->ForceHide();
}

// The tab makes no difference: every content panel returns to its origin.
void Shop::ShowTab(ShopTab /*shopTab*/) {
  for (const Engine::WeakRef<Engine::UI::RectTransform>& content : contents) {
    if (Engine::UI::RectTransform* panel = content.Get()) panel->SetAnchoredPosition({0, 0});
  }
}

void Shop::ScrollTo(ShopTab shopTab) {
  // Guards contents.front() below, which is undefined on an empty vector.
  if (contents.empty()) return;
  const Engine::Vector2 target = ShopScroll::TargetPosition(rectTargets, shopTab);
  // Moves the first content panel alone, over kScrollSeconds, to the position worked out from
  // rectTargets for the tab.
  StartTask(ShopScroll::MoveContent(contents.front(), target, kScrollSeconds));
}

}  // namespace Fenra
