#pragma once

#include "engine/component.h"
#include "engine/object.h"
#include "engine/task.h"
#include "engine/ui/particle_emitter.h"
#include "game/ui/animation/ui_animation.h"

#include <vector>

namespace Fenra::UI::Animation::AnimationGroup {

// Starts batches of UI animations and particle emitters on a timeline counted in scaled frames,
// and can repeat the timeline.
class AnimationGroup : public Engine::Component {
 public:
  struct Group {
    // Started together when the batch starts.
    UIAnimationList animations;
    // Started with the batch when present and active.
    Engine::WeakRef<Engine::UI::ParticleEmitter> particle;
    // Milliseconds from the start of the previous batch (of the pass, for the first one).
    int delay = 0;
  };

  bool playWhenEnabled = true;
  std::vector<Group> groups;
  // Milliseconds after the last batch started, before the pass ends.
  int loopDelay = 0;
  bool playLoop = false;
  // True from Play until Stop.
  bool isPlaying = false;

  // One pass of the timeline; completes when the pass ends (the animations it starts are not
  // waited for). With playLoop, the next pass is started as work of this component.
  Engine::Task<void> Play();
  // Clears isPlaying and stops every batch's animations and emitter; complete when it returns.
  Engine::Task<void> Stop();

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  // Counts scaled time down one frame at a time; false when the pass must end instead.
  static Engine::Task<bool> CountDown(Engine::WeakRef<AnimationGroup> self, float seconds);
  // The next pass of a looping group whose pass waited no frame at all, one frame later.
  static Engine::Task<void> NextPassAfterFrame(Engine::WeakRef<AnimationGroup> self);
  void StartBatch(const Group& batch);
  bool KeepRunning() const { return isPlaying && IsActiveAndEnabled(); }
};

}  // namespace Fenra::UI::Animation::AnimationGroup
