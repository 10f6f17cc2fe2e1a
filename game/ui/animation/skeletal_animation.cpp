/*
 * Plays one clip per step on a skeletal graphic, in a coroutine paced by delays. The graphic is
 * looked up once, before the snap, and a missing one fails the run there. From then on it is
 * reached through a weak handle, which is checked together with the component's own before each
 * clip and after its hold time.
 */
#include "game/ui/animation/skeletal_animation.h"

#include "engine/awaiters.h"
#include "engine/node.h"
#include "engine/ui/skeletal_graphic.h"

namespace Fenra::UI::Animation {

using Engine::UI::SkeletalGraphic;

namespace {

// Whole milliseconds of a wait in seconds (the fraction of a millisecond is dropped).
int WholeMilliseconds(float seconds) { return static_cast<int>(seconds * 1000.0f); }

}  // namespace

Engine::Task<void> SkeletalAnimation::StartAnimation() {
  SkeletalGraphic* graphic = GetNode() != nullptr ? GetNode()->GetComponent<SkeletalGraphic>() : nullptr;
  if (graphic == nullptr) FailRun("there is no skeletal graphic");
  Engine::Task<void> snap = UIAnimation::StartAnimation();
  co_await snap;
  sequence = Engine::Tweening::NewSequence();
  sequence.SetLink(GetNode());

  const Engine::WeakRef<SkeletalAnimation> self(this);
  const Engine::WeakRef<SkeletalGraphic> target(graphic);
  // A copy, since the component and its list may go away during a wait.
  const std::vector<UIAnimationStep> runSteps = steps;
  for (const UIAnimationStep& step : runSteps) {
    // A delay below one millisecond, such as 0.0004 seconds, becomes 0 and skips the wait.
    const int delayMs = WholeMilliseconds(step.startDelay);
    if (delayMs > 0) {
      Engine::WaitFor delay = Engine::DelayMs(delayMs);
      co_await delay;
    }
    SkeletalGraphic* skeleton = target.Get();
    if (self.Get() == nullptr || skeleton == nullptr) co_return;
    skeleton->SetAnimation(kTrack, step.clipName, step.loop);
    skeleton->UpdateSkeleton(0);
    skeleton->SetFreeze(false);
    const int timeMs = WholeMilliseconds(step.time);
    if (timeMs > 0) {
      Engine::WaitFor hold = Engine::DelayMs(timeMs);
      co_await hold;
    }
    if (self.Get() == nullptr || target.Get() == nullptr) co_return;
  }
}

}  // namespace Fenra::UI::Animation
