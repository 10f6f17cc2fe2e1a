/*
 * Pairs the page header with the slide of the content, choosing leftShow or rightShow by the side
 * asked for, while the forced versions work through leftShow alone.
 */
#include "game/menus/main_menu/daily_challenge.h"

#include "engine/node.h"
#include "game/ui/ui_element.h"

namespace Fenra {

Engine::Task<void> DailyChallenge::Show(bool isLeft) {
  if (Engine::Node* header = headerObject.Get()) header->SetActive(true);
  const Engine::WeakRef<UI::UIElement> side = isLeft ? leftShow : rightShow;
  if (UI::UIElement* element = side.Get()) co_await element->Show();
}

Engine::Task<void> DailyChallenge::Hide(bool isLeft) {
  // The page may be destroyed while the slide runs, so the header, a member, is touched again only
  // if this reference still holds.
  const Engine::WeakRef<DailyChallenge> self(this);
  const Engine::WeakRef<UI::UIElement> side = isLeft ? leftShow : rightShow;
  if (UI::UIElement* element = side.Get()) co_await element->Hide();
  if (!self) co_return;
  if (Engine::Node* header = headerObject.Get()) header->SetActive(false);
}

Engine::Task<void> DailyChallenge::ForceShow() {
  if (Engine::Node* header = headerObject.Get()) header->SetActive(true);
  if (UI::UIElement* element = leftShow.Get()) co_await element->ForceShow();
}

Engine::Task<void> DailyChallenge::ForceHide() {
  // Unlike Hide, the header goes off first, so no member is needed after the wait.
  if (Engine::Node* header = headerObject.Get()) header->SetActive(false);
  if (UI::UIElement* element = leftShow.Get()) co_await element->ForceHide();
}

}  // namespace Fenra
