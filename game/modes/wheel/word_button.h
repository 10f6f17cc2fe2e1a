#pragma once

#include "engine/object.h"
#include "engine/task.h"
#include "game/modes/wheel/word_button_state.h"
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

namespace Fenra::GameMode::ZazirAvEzi {

// One answer of a category question. A press is taken while canClick is set and the button still
// shows its neutral look: onPressTaken runs at once (the play screen locks every button there, so
// a second press during the press animation is refused), then the press animation plays and
// onSelect reports the button.
class WordButton : public Fenra::UI::Events::PointerEvents {
 public:
  std::function<void(WordButton*)> onSelect;
  std::function<void(WordButton*)> onPressTaken;
  bool canClick = false;
  WordButtonState state = WordButtonState::None;
  std::string word;

  // Scene references (prefab set-up).
  Engine::WeakRef<Engine::UI::Text> wordText;
  Engine::WeakRef<Fenra::UI::UIElement> noneElement;
  Engine::WeakRef<Fenra::UI::UIElement> correctElement;
  Engine::WeakRef<Fenra::UI::UIElement> wrongElement;
  Engine::WeakRef<Fenra::UI::Animation::UIAnimation> onClickAnimation;

  // Stores the word and shows it, the neutral look at once (the other two hidden at once), None.
  void Initialize(std::string newWord);
  // The press (fire and forget): skipped unless canClick and None; otherwise canClick off,
  // onPressTaken, the press animation waited for, then onSelect.
  void OnClick();
  // Stores the state, hides the neutral look without waiting and shows the state's look, waited for.
  Engine::Task<void> SetWordState(WordButtonState newState);

 protected:
  void OnPointerDown() override;

 private:
  Engine::Task<void> RunClick();
};

}  // namespace Fenra::GameMode::ZazirAvEzi
