#pragma once

#include "engine/object.h"
#include "engine/task.h"
#include "game/core/sound_type.h"
#include "game/ui/animation/ui_animation.h"
#include "game/ui/base/life_token.h"
#include "game/ui/base/ui_state.h"
#include "game/ui/events/listener_list.h"
#include "game/ui/events/pointer_events.h"

#include <functional>
#include <string>
#include <vector>

namespace Engine {
class Node;
namespace UI {
class Text;
}
}  // namespace Engine

namespace Fenra::UI::Base {

// The game's own button: a pointer-events component with a current state and one look per state.
// A press happens on pointer down. Changing the state is an awaitable sequence: the old look's
// disable step, then the new look's enable step, and only then the new state is stored (so State
// reads the old one while the change runs). Subclasses override the press and state-change
// operations.
class Button : public Fenra::UI::Events::PointerEvents {
 public:
  // The look of one state: the nodes shown in it and the animations played when it is switched
  // on, switched off or pressed.
  class ButtonState {
   public:
    Enums::UI::State state = Enums::UI::State::Active;
    // The enable and disable steps wait for their animations.
    bool waitAnimationForTaskComplete = false;
    // A press waits for the click animations before it acts.
    bool waitAnimationForCallEvent = false;
    // Shown while the look is on; hidden instead when the look's state is Hidden.
    std::vector<Engine::WeakRef<Engine::Node>> objects;
    Animation::UIAnimationList onEnableAnimations;
    Animation::UIAnimationList onDisableAnimations;
    Animation::UIAnimationList onClickAnimations;
    // The look's caption, may be empty.
    Engine::WeakRef<Engine::UI::Text> text;

    // Stops a waited-for disable (unless force), shows (or, for Hidden, hides) the objects, plays
    // the enable animations together, waiting for them with waitAnimationForTaskComplete.
    Engine::Task<void> Enable(bool force);
    // Stops a waited-for enable (unless force), plays the disable animations together (waited for
    // with waitAnimationForTaskComplete), then hides the objects unless the look is Hidden's.
    Engine::Task<void> Disable(bool force);
    void StopEnable();
    void StopDisable();
    // While its enable or disable animations are being waited for.
    bool PlayingEnable() const { return playingEnable_; }
    bool PlayingDisable() const { return playingDisable_; }

   private:
    // Waits for a step's animations with waitAnimationForTaskComplete, else lets them run on;
    // whether this look still exists afterwards.
    Engine::Task<bool> Finish(Engine::Task<void> played);

    bool playingEnable_ = false;
    bool playingDisable_ = false;
    LifeToken life_;
  };

  // Play clickSound on every press.
  bool playSoundOnClick = true;
  SoundType clickSound = SoundType::SFX_UI_Click_Generic;
  // While false, presses from the pointer do nothing at all.
  bool canClick = true;

  Enums::UI::State State() const { return state_; }
  // Runs OnStateChanged(current, state) when the state differs or force is set; completes when
  // the change is done.
  Engine::Task<void> SetState(Enums::UI::State state, bool force);
  // A press from outside the pointer handling: the press without its canClick test.
  void OnClickExternalButton();

  // Prefab set-up: the looks (the first of a state is the one used), the state the button starts
  // in (no look is applied), and the state taken, with force, whenever the button is enabled.
  void SetStates(std::vector<ButtonState> states) { states_ = std::move(states); }
  const std::vector<ButtonState>& States() const { return states_; }
  void SetInitialState(Enums::UI::State state) { state_ = state; }
  void SetOnEnableState(Enums::UI::State state, bool setStateOnEnable) {
    onEnableState_ = state;
    setStateOnEnable_ = setStateOnEnable;
  }

  // Raised by a press in Active or Selected (base), and in Passive.
  Fenra::UI::Events::ListenerList<>& ClickEvent() { return onClick_; }
  Fenra::UI::Events::ListenerList<>& PassiveClickEvent() { return onClickHasPassive_; }

  // The caption of the first look of the state, when it has a label.
  virtual void SetText(const std::string& text, Enums::UI::State state);
  // The caption of every look that has a label.
  virtual void SetText(const std::string& text);
  virtual Fenra::UI::Events::ListenerId AddClickListener(std::function<void()> listener);
  virtual bool RemoveClickListener(Fenra::UI::Events::ListenerId id);

 protected:
  // Starts the press as work of this button; its steps up to its first wait run at once.
  void OnPointerDown() override;
  // With setStateOnEnable, starts SetState(onEnableState, force) as work of this button.
  void OnEnable() override;

  virtual Engine::Task<void> OnStateChanged(Enums::UI::State from, Enums::UI::State to);
  // Raise onClick.
  virtual void OnPointerDownHasActive();
  // Nothing.
  virtual void OnPointerDownHasDisable();
  // Raise onClick.
  virtual void OnPointerDownHasSelect();

 private:
  Engine::Task<void> Press(bool checkCanClick);

  std::vector<ButtonState> states_;
  Enums::UI::State state_ = Enums::UI::State::Active;
  Enums::UI::State onEnableState_ = Enums::UI::State::Active;
  bool setStateOnEnable_ = false;
  Fenra::UI::Events::ListenerList<> onClick_;
  Fenra::UI::Events::ListenerList<> onClickHasPassive_;
};

}  // namespace Fenra::UI::Base
