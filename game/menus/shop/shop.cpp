#include "game/menus/shop/shop.h"

#include "engine/awaiters.h"
#include "engine/node.h"
#include "game/core/sound_manager.h"
#include "game/ui/ui_element.h"

namespace Fenra {

Engine::Task<void> Shop::Show() {
  if (SoundManager* sounds = SoundManager::Instance()) sounds->PlaySFX(SoundType::SFX_UI_QuestionsAnswers_Sliding);
  if (Engine::Node* header = headerObject.Get()) header->SetActive(true);
  if (UI::UIElement* element = showElement.Get()) StartTask(element->Show());
  co_await Engine::DelayMs(kShowMs);
}

Engine::Task<void> Shop::Hide() {
  const Engine::WeakRef<Shop> self(this);
  if (UI::UIElement* element = showElement.Get()) co_await element->Hide();
  if (!self) co_return;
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

}  // namespace Fenra
