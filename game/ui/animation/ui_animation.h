#pragma once

#include "engine/component.h"
#include "engine/node.h"
#include "engine/object.h"
#include "engine/task.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween.h"

#include <functional>
#include <string>
#include <vector>

namespace Engine::UI {
class RectTransform;
}

namespace Fenra::UI::Animation {

// What every step of every animation kind has: how long its change lasts, how long it waits
// after the previous step, and the curve of its change.
struct UIAnimationStepBase {
  float time = 0;
  float startDelay = 0;
  Engine::Tweening::Ease ease = Engine::Tweening::Ease::OutSine;
  virtual ~UIAnimationStepBase() = default;
};

// Base of the step-based UI animations. A kind owns a list of steps and a target on its own
// object; the base holds the switches the prefabs set, the sequence of the latest run and the
// play/stop protocol every user relies on.
//
// Failures of a run (a missing target component or marker) are exceptions inside the task chain
// only: an awaiting caller receives them; runs nobody awaits are owned by the component's task
// scope, which logs them. No life-cycle hook ever throws.
class UIAnimation : public Engine::Component {
 public:
  // Raised when a run that does not loop has come to its end.
  std::function<void()> onComplete;
  bool setFirstStepOnStart = true;
  bool autoPlayWhenEnabled = false;
  bool playLoop = false;
  bool setFirstStepOnStop = false;
  // The sequence of the latest run (none until the first run).
  Engine::Tweening::Sequence sequence;
  // When set, becoming active does nothing at all.
  bool playingDisable = false;

  // Starts Play and does not wait for it (the run is owned by this component).
  virtual void PlayAsync();
  // Runs the animation when it is idle and has steps: on an active object, the run; on an
  // inactive one, the snap to the first step. Completes when the run is over.
  virtual Engine::Task<void> Play();
  // Plays the animation behind the handle and waits for it; a missing one is passed at once.
  static Engine::Task<void> PlayIfAlive(Engine::WeakRef<UIAnimation> animation);
  // The kind's run. The base only snaps to the first step when setFirstStepOnStart is set.
  virtual Engine::Task<void> StartAnimation();
  // Snaps when setFirstStepOnStop is set, then kills a playing sequence without completing it.
  virtual Engine::Task<void> Stop();
  virtual Engine::Task<void> Pause();
  virtual Engine::Task<void> Resume();
  // A new list of this kind's steps, in order.
  virtual std::vector<const UIAnimationStepBase*> GetAnimationSteps() const;
  // Gives the target the first step's values at once (nothing without steps).
  virtual void SetFirstStep();

  // The sequence is alive and not paused.
  bool IsPlaying() const;
  // Sum over the steps of time plus start delay, in seconds (loops not counted).
  float ClipLength() const;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  // The common run of the tweening kinds: checks the target and markers, snaps (base
  // StartAnimation), ends after the snap when `snapEndsSingleStep` is set and the snap is all a
  // single step asks for, stores a new sequence, fills it (BuildSteps) and plays it.
  Engine::Task<void> RunSteps(bool snapEndsSingleStep);
  // Throws (FailRun) when the run's target component or one of its markers is missing. Called
  // only inside a run's task.
  virtual void CheckRun() {}
  // Appends this kind's tweens of every step to `sequence`.
  virtual void BuildSteps() {}
  // Plays `sequence` once (waited for, then onComplete) or without end when playLoop is set.
  // Links it to this node so it dies with it; after the wait nothing of a destroyed animation is
  // touched (onComplete is not raised then).
  Engine::Task<void> PlaySequence();
  // The failure of a run (inside its task only): names this animation and what is missing.
  [[noreturn]] void FailRun(const std::string& what) const;
  // Logs why a snap cannot be applied (snaps never fail).
  void LogSnapSkipped(const std::string& what) const;
  // The steps of a kind as their common base, in order.
  template <class Step>
  static std::vector<const UIAnimationStepBase*> StepsOf(const std::vector<Step>& steps) {
    std::vector<const UIAnimationStepBase*> all;
    all.reserve(steps.size());
    for (const Step& step : steps) all.push_back(&step);
    return all;
  }
  // Fails the run when a step has no marker (the kinds whose steps name a `reference`).
  template <class Step>
  void CheckReferences(const std::vector<Step>& steps) const {
    for (std::size_t i = 0; i < steps.size(); ++i) {
      if (steps[i].reference == nullptr) FailRun("step " + std::to_string(i) + " has no reference");
    }
  }
  // Appends one step's tween to `sequence` with the step's delay and ease.
  void AppendStep(Engine::Tweening::Tween tween, const UIAnimationStepBase& step);
  // The component a kind animates: the field when set, else the first of its type on this node
  // (remembered in the field).
  template <class C>
  C* OwnComponent(Engine::WeakRef<C>& field) {
    if (!field && GetNode() != nullptr) field = GetNode()->template GetComponent<C>();
    return field.Get();
  }
  // The same for the node's own rectangle, which every UI node has (made on first use).
  Engine::UI::RectTransform* OwnComponent(Engine::WeakRef<Engine::UI::RectTransform>& field);
  // The kind's class name, for messages.
  virtual const char* KindName() const { return "UIAnimation"; }
};

// Lists of animations name components that other nodes own, so they hold weak handles. An entry
// is missing when its handle reads null.
using UIAnimationList = std::vector<Engine::WeakRef<UIAnimation>>;

}  // namespace Fenra::UI::Animation
