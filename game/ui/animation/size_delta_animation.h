#pragma once

#include "engine/object.h"
#include "engine/ui/rect_transform.h"
#include "game/ui/animation/property_animation.h"

namespace Fenra::UI::Animation {

struct SizeDeltaAnimationStep : UIAnimationStepBase {
  // Marker whose size delta is the step's goal.
  Engine::UI::RectTransform* reference = nullptr;
};

// Changes its rectangle's size delta to those of marker rectangles, step by step.
class SizeDeltaAnimation
    : public PropertyAnimation<SizeDeltaAnimationStep, Engine::UI::RectTransform, Engine::Vector2> {
 public:
  // Its own rectangle; looked up on first use when not set.
  Engine::WeakRef<Engine::UI::RectTransform> rectTransform;

 protected:
  Engine::UI::RectTransform* Target() override { return OwnComponent(rectTransform); }
  Property PropertyOf(const UIAnimationStep& step) const override;
  Engine::Vector2 GoalOf(const UIAnimationStep& step) const override { return step.reference->SizeDelta(); }
  // The first marker's anchored position, then its size delta.
  void Snap(Engine::UI::RectTransform& target, const UIAnimationStep& step) const override;
  const char* KindName() const override { return "SizeDeltaAnimation"; }
};

}  // namespace Fenra::UI::Animation
