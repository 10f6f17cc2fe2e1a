/*
 * Runs step-based tweens for UI components. Play admits a run only while no sequence is playing
 * and there are steps, then hands over to the virtual StartAnimation. A kind that tweens can route
 * that call through RunSteps, which checks the target, snaps to the first step, has BuildSteps
 * fill a fresh sequence and lets PlaySequence start it. The enable, disable and destroy hooks
 * start these same tasks without waiting for them, and the stored sequence is the state that
 * IsPlaying, Stop, Pause and Resume all consult.
 */
#include "game/ui/animation/ui_animation.h"

#include "engine/log.h"
#include "engine/node.h"
#include "engine/ui/rect_transform.h"

#include <stdexcept>

namespace Fenra::UI::Animation {

namespace {

std::string NodePath(const Engine::Component& component) {
  const Engine::Node* node = component.GetNode();
  return node != nullptr ? node->Path() : std::string("(no node)");
}

}  // namespace

void UIAnimation::PlayAsync() { StartTask(Play()); }

Engine::Task<void> UIAnimation::Play() {
  if (IsPlaying() || GetAnimationSteps().empty()) co_return;
  if (!IsActiveAndEnabled()) {
    SetFirstStep();
    co_return;
  }
  Engine::Task<void> run = StartAnimation();
  co_await run;
}

Engine::Task<void> UIAnimation::StartAnimation() {
  if (setFirstStepOnStart) SetFirstStep();
  return Engine::CompletedTask();
}

Engine::Task<void> UIAnimation::Stop() {
  if (setFirstStepOnStop) SetFirstStep();
  if (IsPlaying() && !GetAnimationSteps().empty()) sequence.Kill(false);
  return Engine::CompletedTask();
}

Engine::Task<void> UIAnimation::Pause() {
  sequence.Pause();
  return Engine::CompletedTask();
}

Engine::Task<void> UIAnimation::Resume() {
  // A sequence that is no longer active is left alone, so Resume cannot start a new run.
  if (sequence.IsActive() && !sequence.IsPlaying()) sequence.Play();
  return Engine::CompletedTask();
}

// The base has no steps, so Play returns at once for a kind that does not override this.
std::vector<const UIAnimationStepBase*> UIAnimation::GetAnimationSteps() const { return {}; }

void UIAnimation::SetFirstStep() {}

bool UIAnimation::IsPlaying() const { return sequence.IsActive() && sequence.IsPlaying(); }

float UIAnimation::ClipLength() const {
  float length = 0;
  // Steps run one after another, so their spans add up: 0.3 s after a 0.1 s delay, then 0.5 s
  // without delay, gives 0.9.
  for (const UIAnimationStepBase* step : GetAnimationSteps()) length += step->time + step->startDelay;
  return length;
}

void UIAnimation::OnEnable() {
  if (playingDisable) return;
  if (setFirstStepOnStop) SetFirstStep();
  if (autoPlayWhenEnabled) StartTask(Play());
}

void UIAnimation::OnDisable() { StartTask(Stop()); }

void UIAnimation::OnDestroy() { StartTask(Stop()); }

Engine::Task<void> UIAnimation::RunSteps(bool snapEndsSingleStep) {
  // Checked before anything is written, so a run that fails here leaves the target's values and
  // the stored sequence untouched.
  CheckRun();
  // The qualified name bypasses virtual dispatch; a plain call from a kind whose StartAnimation
  // calls RunSteps would recurse without end.
  Engine::Task<void> snap = UIAnimation::StartAnimation();
  co_await snap;
  // Ending here leaves the previous sequence stored and does not raise onComplete.
  if (snapEndsSingleStep && setFirstStepOnStart && GetAnimationSteps().size() == 1) co_return;
  sequence = Engine::Tweening::NewSequence();
  BuildSteps();
  Engine::Task<void> played = PlaySequence();
  co_await played;
}

Engine::Task<void> UIAnimation::PlaySequence() {
  sequence.SetLink(GetNode());
  if (playLoop) {
    // Endless loops never complete, so the task returns right after starting them instead of
    // waiting.
    sequence.SetLoops(-1, Engine::Tweening::LoopType::Restart);
    sequence.Play();
    co_return;
  }
  sequence.Play();
  // The handle and the sequence copy live in the coroutine frame, so they stay usable after the
  // wait even if the component is destroyed or its member is replaced by another run.
  const Engine::WeakRef<UIAnimation> self(this);
  const Engine::Tweening::Sequence running = sequence;
  Engine::Tweening::WaitForCompletion finished(running);
  co_await finished;
  UIAnimation* alive = self.Get();
  if (alive == nullptr) co_return;
  if (alive->onComplete) alive->onComplete();
}

void UIAnimation::FailRun(const std::string& what) const {
  throw std::runtime_error(std::string(KindName()) + " on '" + NodePath(*this) + "': " + what);
}

void UIAnimation::LogSnapSkipped(const std::string& what) const {
  Engine::Log::Warning("{} on '{}': first step not applied, {}", KindName(), NodePath(*this), what);
}

void UIAnimation::AppendStep(Engine::Tweening::Tween tween, const UIAnimationStepBase& step) {
  tween.SetDelay(step.startDelay).SetEase(step.ease);
  sequence.Append(tween);
}

Engine::UI::RectTransform* UIAnimation::OwnComponent(Engine::WeakRef<Engine::UI::RectTransform>& field) {
  // A field set beforehand wins; otherwise the lookup result is stored, so later calls skip the
  // search. Without a node an empty field stays empty and null is returned.
  if (!field && GetNode() != nullptr) field = Engine::UI::RectTransform::Of(GetNode());
  return field.Get();
}

Engine::Task<void> UIAnimation::PlayIfAlive(Engine::WeakRef<UIAnimation> animation) {
  UIAnimation* target = animation.Get();
  if (target == nullptr) co_return;
  Engine::Task<void> played = target->Play();
  co_await played;
}

}  // namespace Fenra::UI::Animation
