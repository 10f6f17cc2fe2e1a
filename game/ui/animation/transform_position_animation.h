#pragma once

#include "engine/ui/rect_transform.h"
#include "game/ui/animation/property_animation.h"

namespace Fenra::UI::Animation {

struct TransformPositionAnimationStep : UIAnimationStepBase {
  // Marker whose world position is the step's goal.
  Engine::UI::RectTransform* reference = nullptr;
};

// Moves its own object to the world positions of marker rectangles, step by step.
class TransformPositionAnimation
    : public PropertyAnimation<TransformPositionAnimationStep, Engine::UI::RectTransform, Engine::Vector3> {
 protected:
  Engine::UI::RectTransform* Target() override { return Engine::UI::RectTransform::Of(GetNode()); }
  Property PropertyOf(const UIAnimationStep& step) const override;
  Engine::Vector3 GoalOf(const UIAnimationStep& step) const override { return step.reference->Position(); }
  const char* KindName() const override { return "TransformPositionAnimation"; }
};

}  // namespace Fenra::UI::Animation
