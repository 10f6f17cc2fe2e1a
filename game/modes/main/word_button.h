#pragma once

#include "engine/object.h"
#include "engine/task.h"
#include "game/data/enums.h"
#include "game/ui/animation/ui_animation.h"
#include "game/ui/events/listener_list.h"
#include "game/ui/events/pointer_events.h"

#include <string>

namespace Engine::UI {
class Text;
}
namespace Fenra::UI {
class UIElement;
}

namespace Fenra::GameMode::Main {

// One word the player can pick on the Main play screen. Its look follows wordButtonState: exactly
// one of the five look elements is up once a look change has run. A press counts only while the
// button is Active and clickable; it then plays the click animation and raises onClick.
class WordButton : public Fenra::UI::Events::PointerEvents {
 public:
  std::string word;
  // 0 for a decoy.
  int rate = 0;
  WordButtonState wordButtonState = WordButtonState::Hidden;
  // Cleared whenever the button becomes active; the play screen sets it.
  bool canClick = false;
  Fenra::UI::Events::ListenerList<WordButton*> onClick;

  // Scene references (prefab set-up).
  Engine::WeakRef<Fenra::UI::UIElement> noneObject;
  Engine::WeakRef<Fenra::UI::UIElement> goodObject;
  Engine::WeakRef<Fenra::UI::UIElement> perfectObject;
  Engine::WeakRef<Fenra::UI::UIElement> wrongObject;
  Engine::WeakRef<Fenra::UI::UIElement> passiveObject;
  Engine::WeakRef<Engine::UI::Text> wordText;
  Engine::WeakRef<Fenra::UI::Animation::UIAnimation> onClickAnimation;
  Engine::WeakRef<Fenra::UI::Animation::UIAnimation> showAnimation;
  Engine::WeakRef<Fenra::UI::Animation::UIAnimation> hideAnimation;

  // Stores the word, writes it into the label and turns the button Active (waited for).
  Engine::Task<void> Init(std::string newWord, int newRate);
  // The change of look: Hidden and Remove play the hide animation; Active starts the show animation
  // and goes on like every other state, showing the one matching look and hiding the others, in turn.
  Engine::Task<void> SetWordState(WordButtonState to);
  // Plays the show, resp. hide, animation and waits; the state does not change.
  Engine::Task<void> Show();
  Engine::Task<void> Hide();

 protected:
  void OnPointerDown() override;
  void OnEnable() override;
};

}  // namespace Fenra::GameMode::Main
