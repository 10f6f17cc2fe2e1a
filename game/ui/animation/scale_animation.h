/*
 * Animates an object's local scale by answering the common property animation's questions about
 * target, accessors and goal.
 */
#pragma once

#include "engine/math.h"
#include "engine/ui/rect_transform.h"
#include "game/ui/animation/property_animation.h"

namespace Fenra::UI::Animation {

struct ScaleAnimationStep : UIAnimationStepBase {
  Engine::Vector3 scale;
};

// Scales its own object, step by step.
class ScaleAnimation : public PropertyAnimation<ScaleAnimationStep, Engine::UI::RectTransform, Engine::Vector3> {
 protected:
  // Looked up on each call and not kept in a field; an object without a rectangle is no error, as
  // MissingTarget is not overridden.
  Engine::UI::RectTransform* Target() override { return Engine::UI::RectTransform::Of(GetNode()); }
  Property PropertyOf(const UIAnimationStep& step) const override;
  Engine::Vector3 GoalOf(const UIAnimationStep& step) const override { return step.scale; }
  const char* KindName() const override { return "ScaleAnimation"; }
};

}  // namespace Fenra::UI::Animation
