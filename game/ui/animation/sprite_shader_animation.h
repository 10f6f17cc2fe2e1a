#pragma once

#include "engine/object.h"
#include "engine/ui/image.h"
#include "game/ui/animation/ui_animation.h"

#include <string>
#include <vector>

namespace Fenra::UI::Animation {

// Changes one float parameter of the material of the image on its object, step by step (the
// tweens keep the library's default ease).
class SpriteShaderAnimation : public UIAnimation {
 public:
  struct UIAnimationStep : UIAnimationStepBase {
    std::string paremeterName;
    float parameterValue = 0;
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
  const char* KindName() const override { return "SpriteShaderAnimation"; }

 private:
  Engine::UI::Image* Target();
};

}  // namespace Fenra::UI::Animation
