/*
 * Runs the shop popup's life from opening to the end of the offer that follows it. Two flags steer
 * it: isShow spans the whole run, and closing_ lets only one Close start. Show raises isShow,
 * scrolls and then watches the flag, while Hide starts Close, which waits for the popup and then
 * the offer before it lowers both flags and so lets Show complete.
 */
#include "game/menus/shop/shop_popup.h"

#include "engine/awaiters.h"
#include "engine/ui/rect_transform.h"
#include "game/core/sound_manager.h"
#include "game/menus/shop/rewarded_coin_module.h"
#include "game/menus/shop/shop_scroll.h"
#include "game/ui/back_action.h"
#include "game/ui/button_manager.h"
#include "game/ui/ui_element.h"
#include "game/util/guard.h"

namespace Fenra {

bool ShopPopup::IsShowing() const {
  const UI::UIElement* element = showElement.Get();
  return element != nullptr && element->IsActive();
}

Engine::Task<void> ShopPopup::Show(ShopTab tab) {
  if (isShow) co_return;
  UI::UIElement* element = showElement.Get();
  if (element == nullptr) {
    Guard::Fail("ShopPopup.Show", "the popup element is missing");
    co_return;
  }
  // The popup can be destroyed during a wait, so members are touched again only after this
  // reference has been tested.
  const Engine::WeakRef<ShopPopup> self(this);
  isShow = true;
  currentTab_ = tab;
  if (SoundManager* sounds = SoundManager::Instance()) sounds->PlaySFX(SoundType::SFX_UI_Appear_Generic);
  StartTask(element->Show());
  // The popup has a back-key entry of its own, so the back key closes it instead of acting on the
  // screen beneath.
  if (Events::ButtonManager* buttons = Events::ButtonManager::Instance()) {
    buttons->AddEventToBackButton(Events::BackAction::Of(this, &ShopPopup::Hide));
  }
  co_await Engine::NextFrame();
  co_await Engine::NextFrame();
  if (!self) co_return;
  const Engine::Vector2 target = ShopScroll::TargetPosition(rectTargets, tab);
  Engine::Task<void> scrolled = ShopScroll::MoveContent(content, target, kScrollSeconds);
  co_await scrolled;
  co_await Engine::DelayMs(kSettleMs);
  // Checked once a frame; the test of self also covers a popup destroyed during the scroll or the
  // settling.
  while (self && self->isShow) {
    co_await Engine::NextFrame();
  }
}

void ShopPopup::ShowSpecial() { StartTask(Show(ShopTab::Special)); }
void ShopPopup::ShowGold() { StartTask(Show(ShopTab::Gold)); }
void ShopPopup::ShowTicket() { StartTask(Show(ShopTab::Ticket)); }
void ShopPopup::ShowHint() { StartTask(Show(ShopTab::Hint)); }

void ShopPopup::Hide() {
  if (Events::ButtonManager* buttons = Events::ButtonManager::Instance()) {
    // Comes before the test below, so the back-key entry is dropped even when the popup is closed
    // or closing.
    buttons->RemoveEventToBackButton(Events::BackAction::Of(this, &ShopPopup::Hide));
  }
  if (!isShow || closing_) return;
  closing_ = true;
  StartTask(Close());
}

Engine::Task<void> ShopPopup::Close() {
  const Engine::WeakRef<ShopPopup> self(this);
  if (UI::UIElement* element = showElement.Get()) {
    Engine::Task<void> hidden = element->Hide();
    co_await hidden;
    if (!self) co_return;
  } else {
    Guard::Fail("ShopPopup.Hide", "the popup element is missing");
  }
  if (RewardedCoinModule* offer = RewardedCoinModule::Instance()) {
    // An offer already open (brought up elsewhere) is waited for rather than shown again.
    Engine::Task<void> offered = offer->isShow ? offer->WaitUntilClosed() : offer->Show();
    co_await offered;
    if (!self) co_return;
  }
  // Lowered last: until the offer has closed, a new Show returns at once and a new Hide starts no
  // second Close.
  isShow = false;
  closing_ = false;
}

}  // namespace Fenra
