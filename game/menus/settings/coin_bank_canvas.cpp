/*
 * Runs the element's own show and then Initialize, through a static coroutine holding a weak
 * reference because the panel may be destroyed during the wait.
 */
#include "game/menus/settings/coin_bank_canvas.h"

namespace Fenra {

Engine::Task<void> CoinBankCanvas::StartShow() { return StartShowRoutine(Engine::WeakRef<CoinBankCanvas>(this)); }

void CoinBankCanvas::Initialize() {}

Engine::Task<void> CoinBankCanvas::StartShowRoutine(Engine::WeakRef<CoinBankCanvas> self) {
  CoinBankCanvas* panel = self.Get();
  if (panel == nullptr) co_return;
  Engine::Task<void> shown = panel->UI::UIElement::StartShow();
  co_await shown;
  if (CoinBankCanvas* live = self.Get()) live->Initialize();
}

}  // namespace Fenra
