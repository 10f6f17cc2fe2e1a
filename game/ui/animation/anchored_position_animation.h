#pragma once

#include "engine/object.h"
#include "engine/ui/rect_transform.h"
#include "game/ui/animation/property_animation.h"

namespace Fenra::UI::Animation {

struct AnchoredPositionAnimationStep : UIAnimationStepBase {
  // Marker whose anchored position is the step's goal.
  Engine::UI::RectTransform* reference = nullptr;
};

// Moves its own rectangle's anchored position to marker rectangles, step by step.
class AnchoredPositionAnimation
    : public PropertyAnimation<AnchoredPositionAnimationStep, Engine::UI::RectTransform, Engine::Vector2> {
 public:
  // Its own rectangle; looked up on first use when not set.
  Engine::WeakRef<Engine::UI::RectTransform> rectTransform;

 protected:
  bool SnapEndsSingleStep() const override { return true; }
  Engine::UI::RectTransform* Target() override { return OwnComponent(rectTransform); }
  Property PropertyOf(const UIAnimationStep& step) const override;
  Engine::Vector2 GoalOf(const UIAnimationStep& step) const override { return step.reference->AnchoredPosition(); }
  // Pivot, anchored position and size delta of the first step's marker.
  void Snap(Engine::UI::RectTransform& target, const UIAnimationStep& step) const override;
  const char* KindName() const override { return "AnchoredPositionAnimation"; }
};

}  // namespace Fenra::UI::Animation
