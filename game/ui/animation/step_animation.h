#pragma once

#include "game/ui/animation/ui_animation.h"

#include <vector>

namespace Fenra::UI::Animation {

// Base of the kinds that run a list of their own steps: it holds the list and hands it out as the
// steps' common base. The usual run is the common one of the tweening kinds (RunSteps); a kind
// whose snap is all a single step asks for says so in SnapEndsSingleStep.
template <class Step>
class StepAnimation : public UIAnimation {
 public:
  using UIAnimationStep = Step;

  std::vector<UIAnimationStep> steps;

  Engine::Task<void> StartAnimation() override { return RunSteps(SnapEndsSingleStep()); }
  std::vector<const UIAnimationStepBase*> GetAnimationSteps() const override { return StepsOf(steps); }

 protected:
  virtual bool SnapEndsSingleStep() const { return false; }
};

}  // namespace Fenra::UI::Animation
