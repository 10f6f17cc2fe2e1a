#pragma once

#include "game/ui/animation/step_animation.h"

#include <string>
#include <vector>

namespace Fenra::UI::Animation {

struct SkeletalAnimationStep : UIAnimationStepBase {
  std::string clipName;
  bool loop = false;
};

// Plays clips on track 0 of the skeletal graphic on its object, one per step, with waits on real
// time: the step's start delay, then the clip, then the step's time. The run is not part of the
// stored sequence, so IsPlaying does not see it and Stop does not interrupt it; it never touches
// the graphic once the animation or the graphic is gone.
class SkeletalAnimation : public StepAnimation<SkeletalAnimationStep> {
 public:
  Engine::Task<void> StartAnimation() override;

  // The track the clips are set on.
  static constexpr int kTrack = 0;

 protected:
  const char* KindName() const override { return "SkeletalAnimation"; }
};

}  // namespace Fenra::UI::Animation
