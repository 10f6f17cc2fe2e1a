#pragma once

#include "engine/math.h"
#include "engine/object.h"
#include "engine/ui/layout_element.h"
#include "game/ui/animation/ui_animation.h"

#include <vector>

namespace Fenra::UI::Animation {

// Changes the preferred width and height of the layout element on its object, step by step.
class PrefferedSizeAnimation : public UIAnimation {
 public:
  struct UIAnimationStep : UIAnimationStepBase {
    // x: preferred width, y: preferred height.
    Engine::Vector2 prefferedSize;
  };

  // The layout element on its own object; looked up on first use when not set.
  Engine::WeakRef<Engine::UI::LayoutElement> layoutElement;
  std::vector<UIAnimationStep> steps;

  Engine::Task<void> StartAnimation() override;
  std::vector<const UIAnimationStepBase*> GetAnimationSteps() const override;
  void SetFirstStep() override;

 protected:
  void CheckRun() override;
  void BuildSteps() override;
  const char* KindName() const override { return "PrefferedSizeAnimation"; }

 private:
  Engine::UI::LayoutElement* Target();
};

}  // namespace Fenra::UI::Animation
