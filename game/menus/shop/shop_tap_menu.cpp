/*
 * Turns a press on one of four tab buttons into a change of the shown section. Each press goes
 * through Change, which drops it while another change runs; RunChange then takes the steps
 * strictly in turn: hide callback, old button back to Active, new button to Selected, show
 * callback. waitingAnimation is the lock between presses, held from Change until just before the
 * show callback.
 */
#include "game/menus/shop/shop_tap_menu.h"

#include "game/ui/base/button.h"

#include <array>

namespace Fenra {

using Enums::UI::State;

void ShopTapMenu::OnClickSpecial() { Change(ShopTab::Special, specialPacksButton); }
void ShopTapMenu::OnClickGoldPacks() { Change(ShopTab::Gold, goldPacksButton); }
void ShopTapMenu::OnClickTickets() { Change(ShopTab::Ticket, ticketPacksButton); }
void ShopTapMenu::OnClickHints() { Change(ShopTab::Hint, hintPacksButton); }

void ShopTapMenu::Change(ShopTab tab, Engine::WeakRef<UI::Base::Button> button) {
  if (waitingAnimation || !canClick) return;
  waitingAnimation = true;
  StartTask(RunChange(tab, button));
}

Engine::Task<void> ShopTapMenu::RunChange(ShopTab tab, Engine::WeakRef<UI::Base::Button> button) {
  const Engine::WeakRef<ShopTapMenu> self(this);
  if (onHideTab) onHideTab();
  Engine::Task<void> hidden = HideAll();
  co_await hidden;
  // The menu may be destroyed during a wait, so members are touched again only while the weak
  // reference holds.
  if (!self) co_return;
  selectedTab = tab;
  if (UI::Base::Button* chosen = button.Get()) {
    Engine::Task<void> selected = chosen->SetState(State::Selected, false);
    co_await selected;
    if (!self) co_return;
  }
  // Cleared before the callback, so onShowTab can itself start another change.
  waitingAnimation = false;
  if (onShowTab) onShowTab(selectedTab);
}

Engine::Task<void> ShopTapMenu::HideAll() {
  const Engine::WeakRef<ShopTapMenu> self(this);
  const std::array<Engine::WeakRef<UI::Base::Button>, 4> buttons{specialPacksButton, goldPacksButton,
                                                                 ticketPacksButton, hintPacksButton};
  for (const Engine::WeakRef<UI::Base::Button>& entry : buttons) {
    if (!self) co_return;
    UI::Base::Button* button = entry.Get();
    if (button == nullptr || button->State() != State::Selected) continue;
    Engine::Task<void> changed = button->SetState(State::Active, false);
    co_await changed;
  }
}

}  // namespace Fenra
