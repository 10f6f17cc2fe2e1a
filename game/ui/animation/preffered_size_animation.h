#pragma once

#include "engine/math.h"
#include "engine/object.h"
#include "engine/ui/layout_element.h"
#include "game/ui/animation/property_animation.h"

namespace Fenra::UI::Animation {

struct PrefferedSizeAnimationStep : UIAnimationStepBase {
  // x: preferred width, y: preferred height.
  Engine::Vector2 prefferedSize;
};

// Changes the preferred width and height of the layout element on its object, step by step.
class PrefferedSizeAnimation
    : public PropertyAnimation<PrefferedSizeAnimationStep, Engine::UI::LayoutElement, Engine::Vector2> {
 public:
  // The layout element on its own object; looked up on first use when not set.
  Engine::WeakRef<Engine::UI::LayoutElement> layoutElement;

 protected:
  Engine::UI::LayoutElement* Target() override { return OwnComponent(layoutElement); }
  // Width and height together.
  Property PropertyOf(const UIAnimationStep& step) const override;
  Engine::Vector2 GoalOf(const UIAnimationStep& step) const override { return step.prefferedSize; }
  const char* MissingTarget() const override { return "there is no layout element"; }
  const char* KindName() const override { return "PrefferedSizeAnimation"; }
};

}  // namespace Fenra::UI::Animation
