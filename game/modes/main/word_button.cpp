/*
 * Runs one pickable word. Init stores the word and its rate, fills the label and goes through
 * SetWordState, which either plays the hide animation or swaps the five looks. Presses reach
 * onClick with the button itself as the argument, so one listener can serve many words.
 */
#include "game/modes/main/word_button.h"

#include "engine/ui/text.h"
#include "game/ui/ui_element.h"

#include <utility>

namespace Fenra::GameMode::Main {

using Fenra::UI::Animation::UIAnimation;

Engine::Task<void> WordButton::Init(std::string newWord, int newRate) {
  word = std::move(newWord);
  rate = newRate;
  if (Engine::UI::Text* label = wordText.Get()) label->SetText(word);
  Engine::Task<void> change = SetWordState(WordButtonState::Active);
  co_await change;
}

Engine::Task<void> WordButton::SetWordState(WordButtonState to) {
  // Set before any wait, so OnPointerDown judges a press by the new state even while the looks are
  // still changing.
  wordButtonState = to;
  if (to == WordButtonState::Hidden || to == WordButtonState::Remove) {
    Engine::Task<void> hidden = UIAnimation::PlayIfAlive(hideAnimation);
    co_await hidden;
    co_return;
  }
  if (to == WordButtonState::Active) {
    // Not waited for, so the button pops in while its looks are being switched.
    if (Fenra::UI::Animation::UIAnimation* show = showAnimation.Get()) show->PlayAsync();
  }
  // The looks belong to child nodes; each is looked up again after every wait.
  const Engine::WeakRef<WordButton> self(this);
  // The references are copied into a local array, so the loop does not read members of a button
  // that may be gone after a wait.
  const std::pair<WordButtonState, Engine::WeakRef<Fenra::UI::UIElement>> looks[] = {
      {WordButtonState::Active, noneObject},   {WordButtonState::Good, goodObject},
      {WordButtonState::Perfect, perfectObject}, {WordButtonState::Wrong, wrongObject},
      {WordButtonState::Passive, passiveObject},
  };
  for (const auto& [state, look] : looks) {
    Fenra::UI::UIElement* element = look.Get();
    if (element == nullptr) continue;
    // For Good, the normal look is hidden first, then the good look is shown, then the other three
    // are hidden, each step finishing before the next.
    Engine::Task<void> changed = element->ShowHide(to == state, false);
    co_await changed;
    if (!self) co_return;
  }
}

Engine::Task<void> WordButton::Show() {
  Engine::Task<void> shown = UIAnimation::PlayIfAlive(showAnimation);
  co_await shown;
}

Engine::Task<void> WordButton::Hide() {
  Engine::Task<void> hidden = UIAnimation::PlayIfAlive(hideAnimation);
  co_await hidden;
}

void WordButton::OnPointerDown() {
  if (wordButtonState != WordButtonState::Active || !canClick) return;
  if (Fenra::UI::Animation::UIAnimation* click = onClickAnimation.Get()) click->PlayAsync();
  onClick.Invoke(this);
}

// This is about the node being enabled, not WordButtonState::Active: Init and SetWordState leave
// canClick as it is.
void WordButton::OnEnable() { canClick = false; }

}  // namespace Fenra::GameMode::Main
