/*
 * Runs the show and hide sequences as coroutines built from virtual steps. A normal sequence goes
 * through StartShow or StartHide, which play groups and then the animation list; a forced one
 * plays its own list instead. Both kinds end in the same CompleteShow or CompleteHide. A new
 * sequence does not cancel a running one, so each holds a weak reference to the element and tests
 * it after its waits.
 */
#include "game/ui/ui_element.h"

#include "engine/node.h"
#include "engine/ui/graphic_raycaster.h"
#include "game/ui/animation/animation_extensions.h"
#include "game/ui/animation/animation_group.h"

namespace Fenra::UI {
namespace {

using AnimationExtensions = Fenra::Extensions::UI::Animation::ExtensionMethods;

// Calls a copy, so a callback may replace itself while it runs.
void Invoke(const std::function<void()>& callback) {
  // Calling an empty std::function throws std::bad_function_call, so an unset callback is skipped
  // here.
  if (!callback) return;
  const std::function<void()> call = callback;
  call();
}

}  // namespace

bool UIElement::IsActive() const { return GetNode() != nullptr && GetNode()->ActiveInHierarchy(); }

Engine::Task<void> UIElement::ShowHide(bool status, bool force) {
  // Only the chosen branch of the conditional is evaluated, so just one sequence is created.
  Engine::Task<void> chosen = status ? (force ? ForceShow() : Show()) : (force ? ForceHide() : Hide());
  co_await chosen;
}

Engine::Task<void> UIElement::Show() {
  Engine::Task<void> shown = StartShow();
  co_await shown;
}

Engine::Task<void> UIElement::Hide() {
  // Neither hide callback fires on this path, so a caller must not count on onCompleteHide after
  // hiding an inactive element. ForceHide has no such test and completes in any case.
  if (!IsActive()) co_return;
  Engine::Task<void> hidden = StartHide();
  co_await hidden;
}

Engine::Task<void> UIElement::StartShow() {
  // The sequence may be awaited by work that outlives this element: nothing of it is touched after
  // a wait once the element is gone.
  const Engine::WeakRef<UIElement> self(this);
  // This works before the node is activated because inactive raycasters are included, so the
  // element does not become visible with input still on.
  SetInputEnabled(false);
  Invoke(onStartShow);
  SetActive(true);
  Engine::Task<void> played = PlayGroupsThenAnimations(showAnimationGroups_, showAnimations_, playShowAnimationsInTurn);
  co_await played;
  if (!self) co_return;
  CompleteShow();
}

Engine::Task<void> UIElement::ForceShow() {
  const Engine::WeakRef<UIElement> self(this);
  SetActive(true);
  SetInputEnabled(false);
  if (!forceShowAnimations_.empty()) {
    Engine::Task<void> played = AnimationExtensions::PlayAll(forceShowAnimations_, false);
    co_await played;
    if (!self) co_return;
  }
  CompleteShow();
}

Engine::Task<void> UIElement::StartHide() {
  const Engine::WeakRef<UIElement> self(this);
  SetInputEnabled(false);
  Invoke(onStartHide);
  Engine::Task<void> played = PlayGroupsThenAnimations(hideAnimationGroups_, hideAnimations_, playHideAnimationsInTurn);
  co_await played;
  if (!self) co_return;
  CompleteHide();
}

Engine::Task<void> UIElement::ForceHide() {
  const Engine::WeakRef<UIElement> self(this);
  SetInputEnabled(false);
  if (!forceHideAnimations_.empty()) {
    Engine::Task<void> played = AnimationExtensions::PlayAll(forceHideAnimations_, false);
    co_await played;
    if (!self) co_return;
  }
  CompleteHide();
}

// Input comes back before the callback, so a listener that switches it off again has the last
// word.
void UIElement::CompleteShow() {
  SetInputEnabled(true);
  Invoke(onCompleteShow);
}

void UIElement::CompleteHide() {
  // Listeners run while the node is still active; the deactivation comes after them and overrides
  // an activation made in the callback.
  Invoke(onCompleteHide);
  SetActive(false);
}

void UIElement::SetActive(bool status) {
  // The flag governs the activation at the start of a show as well as the deactivation after a
  // hide.
  if (setActiveOnComplete && GetNode() != nullptr) GetNode()->SetActive(status);
}

void UIElement::OnEnable() {
  if (showOnEnable) StartTask(Show());
}

void UIElement::SetInputEnabled(bool enabled) const {
  if (GetNode() == nullptr) return;
  for (Engine::UI::GraphicRaycaster* raycaster : GetNode()->GetComponentsInChildren<Engine::UI::GraphicRaycaster>(true)) {
    raycaster->SetEnabled(enabled);
  }
}

// Static and with both lists taken by value: the coroutine keeps its own copies, so it can go on
// when the element is destroyed or given new lists during a wait.
Engine::Task<void> UIElement::PlayGroupsThenAnimations(AnimationGroupList groups, Animation::UIAnimationList animations,
                                                       bool inTurn) {
  for (const auto& entry : groups) {
    // Resolved only when its turn comes, so a group destroyed while an earlier one played is
    // skipped.
    Animation::AnimationGroup::AnimationGroup* group = entry.Get();
    if (group == nullptr) continue;
    Engine::Task<void> pass = group->Play();
    co_await pass;
  }
  if (animations.empty()) co_return;
  Engine::Task<void> played = AnimationExtensions::PlayAll(animations, inTurn);
  co_await played;
}

}  // namespace Fenra::UI
