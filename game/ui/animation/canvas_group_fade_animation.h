#pragma once

#include "engine/object.h"
#include "engine/ui/canvas_group.h"
#include "game/ui/animation/property_animation.h"

namespace Fenra::Animation {

struct CanvasGroupFadeAnimationStep : Fenra::UI::Animation::UIAnimationStepBase {
  float alpha = 0;
};

// Fades the canvas group on its object, step by step.
class CanvasGroupFadeAnimation
    : public Fenra::UI::Animation::PropertyAnimation<CanvasGroupFadeAnimationStep, Engine::UI::CanvasGroup, float> {
 public:
  // The canvas group on its own object; looked up on first use when not set.
  Engine::WeakRef<Engine::UI::CanvasGroup> canvasGroup;

 protected:
  Engine::UI::CanvasGroup* Target() override { return OwnComponent(canvasGroup); }
  Property PropertyOf(const UIAnimationStep& step) const override;
  float GoalOf(const UIAnimationStep& step) const override { return step.alpha; }
  const char* MissingTarget() const override { return "there is no canvas group"; }
  const char* KindName() const override { return "CanvasGroupFadeAnimation"; }
};

}  // namespace Fenra::Animation
