#include "engine/ui/particle_emitter.h"

namespace Engine::UI {

void ParticleEmitter::Play() {
  // Playing again restarts the effect; every request is counted.
  playing_ = true;
  ++playCount_;
}

void ParticleEmitter::Stop() {
  playing_ = false;
  ++stopCount_;
}

}  // namespace Engine::UI
