#pragma once

#include "engine/ui/rect_transform.h"
#include "game/ui/animation/step_animation.h"

#include <vector>

namespace Fenra::UI::Animation {

struct RectPathAnimationStep : UIAnimationStepBase {
  // Markers whose world positions are the path's points, in order.
  std::vector<Engine::UI::RectTransform*> positions;
};

// Moves its own object along Catmull-Rom paths through the world positions of marker rectangles.
// The path tweens keep the library's default ease; each step sets the ease of the whole sequence,
// so the last step's ease shapes the timeline.
class RectPathAnimation : public StepAnimation<RectPathAnimationStep> {
 public:
  // World position of the first marker of the first step.
  void SetFirstStep() override;

  // Points measured per segment of the path.
  static constexpr int kPathResolution = 10;

 protected:
  void CheckRun() override;
  void BuildSteps() override;
  const char* KindName() const override { return "RectPathAnimation"; }
};

}  // namespace Fenra::UI::Animation
