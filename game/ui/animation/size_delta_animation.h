#pragma once

#include "engine/object.h"
#include "engine/ui/rect_transform.h"
#include "game/ui/animation/ui_animation.h"

#include <vector>

namespace Fenra::UI::Animation {

// Changes its rectangle's size delta to those of marker rectangles, step by step.
class SizeDeltaAnimation : public UIAnimation {
 public:
  struct UIAnimationStep : UIAnimationStepBase {
    // Marker whose size delta is the step's goal.
    Engine::UI::RectTransform* reference = nullptr;
  };

  // Its own rectangle; looked up on first use when not set.
  Engine::WeakRef<Engine::UI::RectTransform> rectTransform;
  std::vector<UIAnimationStep> steps;

  Engine::Task<void> StartAnimation() override;
  std::vector<const UIAnimationStepBase*> GetAnimationSteps() const override;
  // The first marker's anchored position, then its size delta.
  void SetFirstStep() override;

 protected:
  void CheckRun() override;
  void BuildSteps() override;
  const char* KindName() const override { return "SizeDeltaAnimation"; }

 private:
  Engine::UI::RectTransform* Target();
};

}  // namespace Fenra::UI::Animation
