#pragma once

#include "engine/math.h"
#include "engine/object.h"
#include "engine/ui/image.h"
#include "game/ui/animation/ui_animation.h"

#include <vector>

namespace Fenra::UI::Animation {

// Tints the image on its object, step by step (the tweens keep the library's default ease).
class ColorAnimation : public UIAnimation {
 public:
  struct UIAnimationStep : UIAnimationStepBase {
    Engine::Color color;
  };

  // The image on its own object; looked up on first use when not set.
  Engine::WeakRef<Engine::UI::Image> image;
  std::vector<UIAnimationStep> steps;

  Engine::Task<void> StartAnimation() override;
  std::vector<const UIAnimationStepBase*> GetAnimationSteps() const override;
  void SetFirstStep() override;

 protected:
  void CheckRun() override;
  void BuildSteps() override;
  const char* KindName() const override { return "ColorAnimation"; }

 private:
  Engine::UI::Image* Target();
};

}  // namespace Fenra::UI::Animation
