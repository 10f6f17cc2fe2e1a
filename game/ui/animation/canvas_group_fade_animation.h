#pragma once

#include "engine/object.h"
#include "engine/ui/canvas_group.h"
#include "game/ui/animation/ui_animation.h"

#include <vector>

namespace Fenra::Animation {

// Fades the canvas group on its object, step by step.
class CanvasGroupFadeAnimation : public Fenra::UI::Animation::UIAnimation {
 public:
  struct UIAnimationStep : Fenra::UI::Animation::UIAnimationStepBase {
    float alpha = 0;
  };

  // The canvas group on its own object; looked up on first use when not set.
  Engine::WeakRef<Engine::UI::CanvasGroup> canvasGroup;
  std::vector<UIAnimationStep> steps;

  Engine::Task<void> StartAnimation() override;
  std::vector<const Fenra::UI::Animation::UIAnimationStepBase*> GetAnimationSteps() const override;
  void SetFirstStep() override;

 protected:
  void CheckRun() override;
  void BuildSteps() override;
  const char* KindName() const override { return "CanvasGroupFadeAnimation"; }

 private:
  Engine::UI::CanvasGroup* Target();
};

}  // namespace Fenra::Animation
