/*
 * Plays batches of animations in order, each after its own delay, and can repeat the whole run.
 * Play waits only for the delays, not for the animations it starts, and a repeat is a new Play
 * task. Stop clears isPlaying, which is checked before a new pass starts. Enabling can start a
 * run; disabling and destroying stop it.
 */
#include "game/ui/animation/animation_group.h"

#include "engine/awaiters.h"
#include "engine/host.h"
#include "engine/task_scope.h"
#include "game/ui/animation/animation_extensions.h"

#include <cstdint>

namespace Fenra::UI::Animation::AnimationGroup {

namespace {

using Fenra::Extensions::UI::Animation::ExtensionMethods;

std::uint64_t FrameNow() {
  const Engine::Host* host = Engine::Host::Current();
  // Without a host both frame readings in Play are 0, so a repeat takes the route that waits a
  // frame.
  return host != nullptr ? host->FrameCount() : 0;
}

}  // namespace

Engine::Task<void> AnimationGroup::Play() {
  isPlaying = true;
  if (!IsActiveAndEnabled()) co_return;
  // The component may be destroyed while this coroutine is suspended, so it is fetched again
  // through the weak reference after each wait.
  const Engine::WeakRef<AnimationGroup> self(this);
  const std::uint64_t startFrame = FrameNow();

  // The loop ends through its returns: an empty group leaves on the first check and so never
  // repeats.
  for (std::size_t i = 0;; ++i) {
    AnimationGroup* group = self.Get();
    if (group == nullptr || i >= group->groups.size() || !group->KeepRunning()) co_return;
    // Delays are stored in milliseconds: 250 becomes 0.25 seconds.
    const float delay = static_cast<float>(group->groups[i].delay) / 1000.0f;
    Engine::Task<bool> delayWait = CountDown(self, delay);
    const bool delayDone = co_await delayWait;
    if (!delayDone) co_return;

    group = self.Get();
    // The list may have become shorter during the wait, so the index is checked again before use.
    if (group == nullptr || i >= group->groups.size()) co_return;
    group->StartBatch(group->groups[i]);
    if (i + 1 < group->groups.size()) continue;

    // The last batch: the loop delay, then the next pass.
    const float loopWait = static_cast<float>(group->loopDelay) / 1000.0f;
    Engine::Task<bool> loopDelayWait = CountDown(self, loopWait);
    const bool loopDelayDone = co_await loopDelayWait;
    if (!loopDelayDone) co_return;
    group = self.Get();
    // Looked at after the loop delay, so clearing playLoop during that delay still prevents the
    // next pass.
    if (group == nullptr || !group->playLoop || !group->isPlaying) co_return;
    // A pass that waited no frame at all (every delay 0) would start the next one in this same
    // frame, without end: such a group starts its next pass one frame later.
    if (FrameNow() == startFrame) {
      group->StartTask(NextPassAfterFrame(self));
    } else {
      group->StartTask(group->Play());
    }
    co_return;
  }
}

Engine::Task<void> AnimationGroup::Stop() {
  isPlaying = false;
  // Goes through every batch, not just those already started, since the group keeps no record of
  // how far Play got.
  for (const Group& batch : groups) {
    StartTask(ExtensionMethods::StopAll(batch.animations));
    if (Engine::UI::ParticleEmitter* particle = batch.particle.Get()) particle->Stop();
  }
  return Engine::CompletedTask();
}

void AnimationGroup::OnEnable() {
  if (playWhenEnabled) StartTask(Play());
}

void AnimationGroup::OnDisable() { StartTask(Stop()); }

void AnimationGroup::OnDestroy() { StartTask(Stop()); }

Engine::Task<bool> AnimationGroup::CountDown(Engine::WeakRef<AnimationGroup> self, float seconds) {
  float timer = seconds;
  // Time is taken off in whole frames: 0.05 seconds at 0.02 per frame leaves 0.03, 0.01, then
  // -0.01, so three frames pass. The overshoot is not carried into the next delay. Zero or less
  // completes without waiting a frame.
  while (timer > 0) {
    const AnimationGroup* group = self.Get();
    if (group == nullptr || !group->KeepRunning()) co_return false;
    Engine::NextFrame frame;
    co_await frame;
    if (self.Get() == nullptr) co_return false;
    const Engine::Host* host = Engine::Host::Current();
    if (host == nullptr) co_return false;
    timer -= static_cast<float>(host->DeltaTime());
  }
  co_return true;
}

Engine::Task<void> AnimationGroup::NextPassAfterFrame(Engine::WeakRef<AnimationGroup> self) {
  Engine::NextFrame frame;
  co_await frame;
  AnimationGroup* group = self.Get();
  // Stop may have run during the frame just waited, so both flags are checked again.
  if (group == nullptr || !group->playLoop || !group->isPlaying) co_return;
  group->StartTask(group->Play());
}

void AnimationGroup::StartBatch(const Group& batch) {
  // Nobody waits for a batch: a failing animation is logged by the detached task.
  Engine::Spawn(ExtensionMethods::PlayAll(batch.animations, false));
  // The emitter does not depend on the animations: it plays even when PlayAll turns the list down
  // for a missing entry.
  Engine::UI::ParticleEmitter* particle = batch.particle.Get();
  if (particle != nullptr && particle->IsActiveAndEnabled()) particle->Play();
}

}  // namespace Fenra::UI::Animation::AnimationGroup
