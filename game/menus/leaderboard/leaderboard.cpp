#include "game/menus/leaderboard/leaderboard.h"

#include "engine/node.h"
#include "game/core/sound_manager.h"
#include "game/ui/ui_element.h"

namespace Fenra {

Engine::Task<void> Leaderboard::Show(bool isLeft) {
  isActive = true;
  if (SoundManager* sounds = SoundManager::Instance()) sounds->PlaySFX(SoundType::SFX_UI_QuestionsAnswers_Sliding);
  if (Engine::Node* header = headerObject.Get()) header->SetActive(true);
  const Engine::WeakRef<UI::UIElement> side = isLeft ? leftShow : rightShow;
  if (UI::UIElement* element = side.Get()) co_await element->Show();
}

Engine::Task<void> Leaderboard::Hide(bool isLeft) {
  const Engine::WeakRef<Leaderboard> self(this);
  const Engine::WeakRef<UI::UIElement> side = isLeft ? leftShow : rightShow;
  if (UI::UIElement* element = side.Get()) co_await element->Hide();
  if (!self) co_return;
  isActive = false;
  if (Engine::Node* header = headerObject.Get()) header->SetActive(false);
}

Engine::Task<void> Leaderboard::ForceShow() {
  isActive = false;
  if (UI::UIElement* element = leftShow.Get()) co_await element->ForceShow();
}

Engine::Task<void> Leaderboard::ForceHide() {
  isActive = false;
  if (UI::UIElement* element = leftShow.Get()) co_await element->ForceHide();
}

}  // namespace Fenra
