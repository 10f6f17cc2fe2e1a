/*
 * Runs a mask's steps in a coroutine that starts six tweens per step, one for each padding side
 * and softness axis, and waits for the last of them before going on. Stop and the running pass
 * share stopCount_: the pass remembers the count it began with and starts no further step once the
 * two differ. After each step's wait the component is reached through a weak handle, since it may
 * have been destroyed meanwhile. A looping pass ends by starting the next one instead of calling
 * onComplete.
 */
#include "game/ui/animation/rect_mask_animation.h"

#include "engine/node.h"
#include "game/ui/animation/tween_target.h"

#include <algorithm>
#include <functional>

namespace Fenra::UI::Animation {

using Engine::UI::RectMask2D;

namespace {

// One member of one of the mask's values (an inset, an edge softness); a write keeps the value's
// other members as they are at that moment.
template <class Whole, class V>
TweenTarget::Property<RectMask2D, V> MemberOf(Whole (RectMask2D::*get)() const, void (RectMask2D::*set)(Whole),
                                              V Whole::*field) {
  return {[get, field](const RectMask2D& mask) { return (mask.*get)().*field; },
          [get, set, field](RectMask2D& mask, V value) {
            // Read afresh on every write: the padding tweens run side by side, and an older copy
            // would undo the other sides' changes.
            Whole whole = (mask.*get)();
            whole.*field = value;
            (mask.*set)(whole);
          }};
}

TweenTarget::Property<RectMask2D, float> PaddingProperty(float Engine::Vector4::*field) {
  return MemberOf(&RectMask2D::Padding, &RectMask2D::SetPadding, field);
}

TweenTarget::Property<RectMask2D, int> SoftnessProperty(int Engine::Vector2Int::*field) {
  return MemberOf(&RectMask2D::Softness, &RectMask2D::SetSoftness, field);
}

// A tween of one of those towards end.
template <class V>
Engine::Tweening::Tween Towards(const Engine::WeakRef<RectMask2D>& mask,
                                const TweenTarget::Property<RectMask2D, V>& property, V end, float time) {
  return Engine::Tweening::To(TweenTarget::Getter(mask, property.get), TweenTarget::Setter(mask, property.set), end,
                              time);
}

}  // namespace

Engine::Task<void> RectMaskAnimation::StartAnimation() {
  if (!rectMask) FailRun("the rect mask is not set");
  Engine::Task<void> snap = UIAnimation::StartAnimation();
  co_await snap;
  if (setFirstStepOnStart && steps.size() == 1) co_return;
  sequence = Engine::Tweening::NewSequence();
  sequence.SetLink(GetNode());

  const Engine::WeakRef<RectMaskAnimation> self(this);
  const std::uint64_t stopCount = stopCount_;
  // A copy, because the component and its list can change or go away while the pass is suspended.
  const std::vector<UIAnimationStep> passSteps = steps;
  bool stopped = false;
  for (const UIAnimationStep& step : passSteps) {
    RectMaskAnimation* alive = self.Get();
    if (alive == nullptr) co_return;
    // For example, a pass begun at count 2 finds 3 after one Stop and leaves the loop.
    if (alive->stopCount_ != stopCount) {
      stopped = true;
      break;
    }
    if (!alive->rectMask) alive->FailRun("the rect mask is gone");
    const Engine::Tweening::Tween last = alive->StartStepTweens(step);
    Engine::Tweening::WaitForCompletion finished(last);
    co_await finished;
  }

  RectMaskAnimation* alive = self.Get();
  if (alive == nullptr) co_return;
  // Stop may have come during the last step's wait, after the loop's final check, so the counts
  // are compared once more.
  stopped = stopped || alive->stopCount_ != stopCount;
  if (alive->playLoop) {
    // The next pass belongs to this component: it is dropped when the component is destroyed.
    if (!stopped && !passSteps.empty()) alive->StartTask(alive->StartAnimation());
    co_return;
  }
  if (alive->onComplete) alive->onComplete();
}

Engine::Task<void> RectMaskAnimation::Stop() {
  // The count rises before the tweens are killed, so a pass that wakes because of the kill already
  // sees that it was stopped.
  ++stopCount_;
  for (Engine::Tweening::Tween& tween : stepTweens_) tween.Kill(false);
  stepTweens_.clear();
  return UIAnimation::Stop();
}

void RectMaskAnimation::SetFirstStep() {}

Engine::Tweening::Tween RectMaskAnimation::StartStepTweens(const UIAnimationStep& step) {
  // Dropping finished tweens here keeps the list from growing by six with every step of a looping
  // run.
  std::erase_if(stepTweens_, [](const Engine::Tweening::Tween& tween) { return !tween.IsActive(); });
  const Engine::WeakRef<RectMask2D> mask = rectMask;
  const Engine::Vector4 padding = step.padding;
  const Engine::Vector2Int softness = step.softness;
  std::vector<Engine::Tweening::Tween> tweens;
  tweens.push_back(Towards(mask, PaddingProperty(&Engine::Vector4::x), padding.x, step.time));
  tweens.push_back(Towards(mask, PaddingProperty(&Engine::Vector4::y), padding.y, step.time));
  tweens.push_back(Towards(mask, PaddingProperty(&Engine::Vector4::z), padding.z, step.time));
  tweens.push_back(Towards(mask, PaddingProperty(&Engine::Vector4::w), padding.w, step.time));
  tweens.push_back(Towards(mask, SoftnessProperty(&Engine::Vector2Int::x), softness.x, step.time));
  tweens.push_back(Towards(mask, SoftnessProperty(&Engine::Vector2Int::y), softness.y, step.time));
  for (Engine::Tweening::Tween& tween : tweens) {
    tween.SetLink(GetNode());
    stepTweens_.push_back(tween);
  }
  return tweens.back();
}

}  // namespace Fenra::UI::Animation
