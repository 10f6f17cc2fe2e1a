#pragma once

#include "engine/object.h"
#include "engine/tween/tween.h"
#include "game/ui/animation/step_animation.h"
#include "game/ui/animation/tween_target.h"

namespace Fenra::UI::Animation {

// Base of the kinds that tween one property of a target component, one tween per step, from the
// value the property has when the tween starts to the step's goal. A kind states only its
// property: where its target is, how the property is read and written, and a step's goal.
//
// The rest is the same for every such kind:
// - the snap (SetFirstStep) gives the target the first step's goal at once (Snap);
// - a kind whose steps name a marker `reference` fails a run when a step has none, and skips the
//   snap (logged) when the first has none;
// - a kind whose target may be missing names the missing target (MissingTarget): the run then
//   fails with it and the snap is skipped with it logged; otherwise a missing target is skipped
//   silently by the snap, and its tweens read defaults and write nothing;
// - each step's tween waits the step's start delay and takes its ease (unless the kind keeps the
//   tween library's default ease: TweensTakeStepEase).
template <class Step, class TargetComponent, class Value>
class PropertyAnimation : public StepAnimation<Step> {
 public:
  using Property = TweenTarget::Property<TargetComponent, Value>;

  void SetFirstStep() override {
    if (this->steps.empty()) return;
    const Step& first = this->steps.front();
    if constexpr (kStepsNameAReference) {
      if (first.reference == nullptr) {
        this->LogSnapSkipped("the first step has no reference");
        return;
      }
    }
    TargetComponent* target = Target();
    if (target == nullptr) {
      if (const char* missing = MissingTarget()) this->LogSnapSkipped(missing);
      return;
    }
    Snap(*target, first);
  }

 protected:
  // The component whose property the steps change; null when there is none.
  virtual TargetComponent* Target() = 0;
  // How a step's tween reads and writes the property.
  virtual Property PropertyOf(const Step& step) const = 0;
  // Where a step takes the property.
  virtual Value GoalOf(const Step& step) const = 0;
  // What a missing target is called in the run's failure and the snap's log; null when a missing
  // target is not an error.
  virtual const char* MissingTarget() const { return nullptr; }
  // The snap's writes: the property takes the step's goal.
  virtual void Snap(TargetComponent& target, const Step& step) const { PropertyOf(step).set(target, GoalOf(step)); }
  // One step's tween, through a weak handle on the target.
  virtual Engine::Tweening::Tween StepTween(const Engine::WeakRef<TargetComponent>& target, const Step& step) const {
    const Property property = PropertyOf(step);
    return Engine::Tweening::To(TweenTarget::Getter(target, property.get), TweenTarget::Setter(target, property.set),
                                GoalOf(step), step.time);
  }
  // False: the tweens keep the tween library's default ease and take only the steps' delays.
  virtual bool TweensTakeStepEase() const { return true; }

  void CheckRun() override {
    if constexpr (kStepsNameAReference) this->CheckReferences(this->steps);
    if (const char* missing = MissingTarget(); missing != nullptr && Target() == nullptr) this->FailRun(missing);
  }

  void BuildSteps() override {
    const Engine::WeakRef<TargetComponent> target(Target());
    for (const Step& step : this->steps) {
      Engine::Tweening::Tween tween = StepTween(target, step);
      if (TweensTakeStepEase()) {
        this->AppendStep(tween, step);
      } else {
        tween.SetDelay(step.startDelay);
        this->sequence.Append(tween);
      }
    }
  }

 private:
  static constexpr bool kStepsNameAReference = requires(const Step& step) { step.reference; };
};

}  // namespace Fenra::UI::Animation
