/*
 * Keeps a word button's state and its three looks in step. Initialize switches the looks at once
 * for a new word, while SetWordState animates to the result; presses reach onSelect only in
 * between, while the state is None.
 */
#include "game/modes/fastfame/word_button.h"

#include "engine/ui/text.h"
#include "game/ui/ui_element.h"

#include <utility>

namespace Fenra::GameMode::FastFame {

using Fenra::UI::UIElement;

void WordButton::Initialize(std::string newWord) {
  word = std::move(newWord);
  if (Engine::UI::Text* label = wordText.Get()) label->SetText(word);
  if (UIElement* none = noneElement.Get()) StartTask(none->ForceShow());
  if (UIElement* correct = correctElement.Get()) StartTask(correct->ForceHide());
  if (UIElement* wrong = wrongElement.Get()) StartTask(wrong->ForceHide());
  state = WordButtonState::None;
}

Engine::Task<void> WordButton::SetWordState(WordButtonState to) {
  // Set before any animation starts, so a press during the change is already refused.
  state = to;
  if (UIElement* none = noneElement.Get()) StartTask(none->Hide());
  // With None as the target the reference stays empty, and the task ends without showing a look.
  const Engine::WeakRef<UIElement> look = to == WordButtonState::Correct ? correctElement
                                          : to == WordButtonState::Wrong ? wrongElement
                                                                         : Engine::WeakRef<UIElement>();
  if (UIElement* element = look.Get()) {
    Engine::Task<void> shown = element->Show();
    co_await shown;
  }
}

void WordButton::OnPointerDown() {
  if (!canClick || state != WordButtonState::None) return;
  if (Fenra::UI::Animation::UIAnimation* click = onClickAnimation.Get()) click->PlayAsync();
  if (onSelect) onSelect(this);
}

}  // namespace Fenra::GameMode::FastFame
