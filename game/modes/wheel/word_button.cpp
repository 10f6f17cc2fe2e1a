/*
 * Runs one answer button from its neutral look through a press to its verdict. A pointer press
 * goes through OnClick, which closes the button and starts RunClick; that waits for the animation
 * before reporting the choice. SetWordState then swaps the look.
 */
#include "game/modes/wheel/word_button.h"

#include "engine/ui/text.h"
#include "game/ui/ui_element.h"

#include <utility>

namespace Fenra::GameMode::ZazirAvEzi {

void WordButton::Initialize(std::string newWord) {
  word = std::move(newWord);
  if (Engine::UI::Text* label = wordText.Get()) label->SetText(word);
  if (Fenra::UI::UIElement* look = noneElement.Get()) StartTask(look->ForceShow());
  for (const auto* look : {&correctElement, &wrongElement}) {
    if (Fenra::UI::UIElement* element = look->Get()) StartTask(element->ForceHide());
  }
  // canClick is left as it was, so the owner has to set it before presses are taken.
  state = WordButtonState::None;
}

void WordButton::OnPointerDown() { OnClick(); }

void WordButton::OnClick() {
  if (!canClick || state != WordButtonState::None) return;
  // Cleared before the callback and the animation, so a press arriving during either is refused.
  canClick = false;
  if (onPressTaken) onPressTaken(this);
  StartTask(RunClick());
}

Engine::Task<void> WordButton::RunClick() {
  const Engine::WeakRef<WordButton> self(this);
  Engine::Task<void> pressed = Fenra::UI::Animation::UIAnimation::PlayIfAlive(onClickAnimation);
  co_await pressed;
  // A button destroyed during the animation reports no selection.
  if (!self) co_return;
  if (onSelect) onSelect(this);
}

Engine::Task<void> WordButton::SetWordState(WordButtonState newState) {
  // Set before any wait, so a Correct or Wrong button refuses presses while its look is still
  // changing.
  state = newState;
  if (Fenra::UI::UIElement* look = noneElement.Get()) StartTask(look->Hide());
  Fenra::UI::UIElement* shown = nullptr;
  if (newState == WordButtonState::Correct) shown = correctElement.Get();
  if (newState == WordButtonState::Wrong) shown = wrongElement.Get();
  if (shown == nullptr) co_return;
  Engine::Task<void> showing = shown->Show();
  co_await showing;
}

}  // namespace Fenra::GameMode::ZazirAvEzi
