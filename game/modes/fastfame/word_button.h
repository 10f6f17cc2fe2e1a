#pragma once

#include "engine/object.h"
#include "engine/task.h"
#include "game/modes/fastfame/word_button_state.h"
#include "game/ui/animation/ui_animation.h"
#include "game/ui/events/pointer_events.h"

#include <functional>
#include <string>

namespace Engine::UI {
class Text;
}
namespace Fenra::UI {
class UIElement;
}

namespace Fenra::GameMode::FastFame {

// One word of a FastFame step. A press counts only while the button is clickable and still None:
// it plays the click animation and hands the button to onSelect.
class WordButton : public Fenra::UI::Events::PointerEvents {
 public:
  std::function<void(WordButton*)> onSelect;
  bool canClick = false;
  WordButtonState state = WordButtonState::None;
  std::string word;

  // Scene references (prefab set-up).
  Engine::WeakRef<Engine::UI::Text> wordText;
  Engine::WeakRef<Fenra::UI::UIElement> noneElement;
  Engine::WeakRef<Fenra::UI::UIElement> correctElement;
  Engine::WeakRef<Fenra::UI::UIElement> wrongElement;
  Engine::WeakRef<Fenra::UI::Animation::UIAnimation> onClickAnimation;

  // Deals the word: the label shows it, the None look is up at once, the others are down, state None.
  void Initialize(std::string newWord);
  // state = to; the None look hides (not waited for) and the look of Correct or Wrong shows, waited for.
  Engine::Task<void> SetWordState(WordButtonState to);

 protected:
  void OnPointerDown() override;
};

}  // namespace Fenra::GameMode::FastFame
