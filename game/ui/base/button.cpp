/*
 * Turns presses and state changes into look animations and listener calls. A state change goes
 * from SetState through the virtual OnStateChanged, which disables the old look, enables the new
 * one and then stores the state. A press goes through Press, which plays the sound and click
 * animations and then picks a handler by the current state. Both are coroutines that may outlast
 * what they work on, so the look's life token and a weak handle to the button are tested after
 * waits in the change.
 */
#include "game/ui/base/button.h"

#include "engine/node.h"
#include "engine/task_scope.h"
#include "engine/ui/text.h"
#include "game/core/sound_manager.h"
#include "game/ui/animation/animation_extensions.h"
#include "game/ui/ui_extensions.h"

namespace Fenra::UI::Base {
namespace {

using AnimationExtensions = Fenra::Extensions::UI::Animation::ExtensionMethods;
using UIExtensions = Fenra::Extensions::UI::ExtensionMethods;
using UIState = Enums::UI::State;

void SetObjectsActive(const std::vector<Engine::WeakRef<Engine::Node>>& objects, bool active) {
  for (const Engine::WeakRef<Engine::Node>& entry : objects) {
    if (Engine::Node* node = entry.Get()) node->SetActive(active);
  }
}

}  // namespace

// ---- ButtonState ----

Engine::Task<void> Button::ButtonState::Enable(bool force) {
  // The flag outlasts a call only when that step really waits for its animations; otherwise Finish
  // returns without waiting and the flag is cleared straight away.
  if (playingDisable_ && !force) StopDisable();
  playingEnable_ = true;
  // Objects are switched before the animations start, so nodes being shown are already active
  // while they animate. For a Hidden look this call deactivates them.
  SetObjectsActive(objects, state != UIState::Hidden);
  Engine::Task<bool> finished = Finish(AnimationExtensions::PlayAll(onEnableAnimations, false));
  const bool alive = co_await finished;
  // The look was destroyed or overwritten during the wait, so its flags must not be written.
  if (!alive) co_return;
  playingEnable_ = false;
}

Engine::Task<void> Button::ButtonState::Disable(bool force) {
  if (playingEnable_ && !force) StopEnable();
  playingDisable_ = true;
  // The reverse order of Enable: the objects stay visible until the animations are over, and are
  // hidden only afterwards.
  Engine::Task<bool> finished = Finish(AnimationExtensions::PlayAll(onDisableAnimations, false));
  const bool alive = co_await finished;
  if (!alive) co_return;
  // A Hidden look leaves its objects as they are.
  if (state != UIState::Hidden) SetObjectsActive(objects, false);
  playingDisable_ = false;
}

Engine::Task<bool> Button::ButtonState::Finish(Engine::Task<void> played) {
  if (!waitAnimationForTaskComplete) {
    // The animations belong to other nodes; their run goes on whatever becomes of this look.
    Engine::Spawn(std::move(played));
    co_return true;
  }
  // Taken before the wait, because life_ itself cannot be read once the look is gone. The local
  // weak reference then tells whether the token has expired.
  const std::weak_ptr<const bool> alive = life_.Watch();
  co_await played;
  co_return !alive.expired();
}

void Button::ButtonState::StopEnable() {
  Engine::Spawn(AnimationExtensions::StopAll(onEnableAnimations));
  playingEnable_ = false;
}

void Button::ButtonState::StopDisable() {
  Engine::Spawn(AnimationExtensions::StopAll(onDisableAnimations));
  playingDisable_ = false;
}

// ---- Button ----

Engine::Task<void> Button::SetState(UIState state, bool force) {
  // With force, a change to the current state still runs in full: the same look is disabled and
  // then enabled again.
  if (state == state_ && !force) co_return;
  Engine::Task<void> change = OnStateChanged(state_, state);
  co_await change;
}

Engine::Task<void> Button::OnStateChanged(UIState from, UIState to) {
  // The change may be awaited by work that outlives this button.
  const Engine::WeakRef<Button> self(this);
  // A state without a look skips its step, so a button with no looks just stores the new state.
  if (ButtonState* look = UIExtensions::Get(states_, from)) {
    Engine::Task<void> disabled = look->Disable(false);
    co_await disabled;
    if (!self) co_return;
  }
  // Looked up only after the first wait, since a pointer taken earlier would dangle if SetStates
  // replaced the list meanwhile.
  if (ButtonState* look = UIExtensions::Get(states_, to)) {
    Engine::Task<void> enabled = look->Enable(false);
    co_await enabled;
    if (!self) co_return;
  }
  state_ = to;
}

void Button::OnClickExternalButton() { StartTask(Press(false)); }

void Button::OnPointerDown() { StartTask(Press(true)); }

void Button::OnEnable() {
  if (setStateOnEnable_) StartTask(SetState(onEnableState_, true));
}

Engine::Task<void> Button::Press(bool checkCanClick) {
  // Tested before the sound and animations, so a refused press has no effect.
  // OnClickExternalButton passes false and skips only this test.
  if (checkCanClick && !canClick) co_return;
  if (playSoundOnClick) {
    if (SoundManager* sound = SoundManager::Instance()) sound->PlaySFX(clickSound);
  }
  if (const ButtonState* look = UIExtensions::Get(states_, state_)) {
    // The animations are started for the look of the state at press time, while the handler below
    // is chosen by the state after the wait. A press begun in Active that finds Passive afterwards
    // raises the passive event.
    Engine::Task<void> clicked = AnimationExtensions::PlayAll(look->onClickAnimations, false);
    if (look->waitAnimationForCallEvent) {
      co_await clicked;
    } else {
      // Handed to the button's own tasks, so the handler below runs without waiting for the
      // animations.
      StartTask(std::move(clicked));
    }
  }
  // The state may have changed while the click animations played.
  switch (state_) {
    case UIState::Active:
      OnPointerDownHasActive();
      break;
    case UIState::Selected:
      OnPointerDownHasSelect();
      break;
    case UIState::Passive:
      // The passive listeners run before the overridable hook, whose base version does nothing.
      onClickHasPassive_.Invoke();
      OnPointerDownHasDisable();
      break;
    case UIState::Dragging:
    // Sound and click animations have played, but no listener is called in these states.
    case UIState::Hidden:
      break;
  }
}

void Button::OnPointerDownHasActive() { onClick_.Invoke(); }

void Button::OnPointerDownHasDisable() {}

void Button::OnPointerDownHasSelect() { onClick_.Invoke(); }

void Button::SetText(const std::string& text, UIState state) {
  ButtonState* look = UIExtensions::Get(states_, state);
  if (look == nullptr) return;
  if (Engine::UI::Text* label = look->text.Get()) label->SetText(text);
}

void Button::SetText(const std::string& text) {
  for (ButtonState& look : states_) {
    if (Engine::UI::Text* label = look.text.Get()) label->SetText(text);
  }
}

Fenra::UI::Events::ListenerId Button::AddClickListener(std::function<void()> listener) {
  return onClick_.AddListener(std::move(listener));
}

bool Button::RemoveClickListener(Fenra::UI::Events::ListenerId id) { return onClick_.RemoveListener(id); }

}  // namespace Fenra::UI::Base
