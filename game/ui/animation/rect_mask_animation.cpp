#include "game/ui/animation/rect_mask_animation.h"

#include "engine/node.h"

#include <algorithm>
#include <functional>

namespace Fenra::UI::Animation {

using Engine::UI::RectMask2D;

namespace {

std::function<float()> PaddingGetter(Engine::WeakRef<RectMask2D> mask, float Engine::Vector4::*field) {
  return [mask, field]() {
    const RectMask2D* m = mask.Get();
    return m != nullptr ? m->Padding().*field : 0.0f;
  };
}

// Writes one inset and keeps the others as they are at that moment.
std::function<void(float)> PaddingSetter(Engine::WeakRef<RectMask2D> mask, float Engine::Vector4::*field) {
  return [mask, field](float value) {
    if (RectMask2D* m = mask.Get()) {
      Engine::Vector4 padding = m->Padding();
      padding.*field = value;
      m->SetPadding(padding);
    }
  };
}

std::function<int()> SoftnessGetter(Engine::WeakRef<RectMask2D> mask, int Engine::Vector2Int::*field) {
  return [mask, field]() {
    const RectMask2D* m = mask.Get();
    return m != nullptr ? m->Softness().*field : 0;
  };
}

std::function<void(int)> SoftnessSetter(Engine::WeakRef<RectMask2D> mask, int Engine::Vector2Int::*field) {
  return [mask, field](int value) {
    if (RectMask2D* m = mask.Get()) {
      Engine::Vector2Int softness = m->Softness();
      softness.*field = value;
      m->SetSoftness(softness);
    }
  };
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
  const std::vector<UIAnimationStep> passSteps = steps;
  bool stopped = false;
  for (const UIAnimationStep& step : passSteps) {
    RectMaskAnimation* alive = self.Get();
    if (alive == nullptr) co_return;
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
  stopped = stopped || alive->stopCount_ != stopCount;
  if (alive->playLoop) {
    // The next pass belongs to this component: it is dropped when the component is destroyed.
    if (!stopped && !passSteps.empty()) alive->StartTask(alive->StartAnimation());
    co_return;
  }
  if (alive->onComplete) alive->onComplete();
}

Engine::Task<void> RectMaskAnimation::Stop() {
  ++stopCount_;
  for (Engine::Tweening::Tween& tween : stepTweens_) tween.Kill(false);
  stepTweens_.clear();
  return UIAnimation::Stop();
}

std::vector<const UIAnimationStepBase*> RectMaskAnimation::GetAnimationSteps() const { return StepsOf(steps); }

void RectMaskAnimation::SetFirstStep() {}

Engine::Tweening::Tween RectMaskAnimation::StartStepTweens(const UIAnimationStep& step) {
  std::erase_if(stepTweens_, [](const Engine::Tweening::Tween& tween) { return !tween.IsActive(); });
  const Engine::WeakRef<RectMask2D> mask = rectMask;
  const Engine::Vector4 padding = step.padding;
  const Engine::Vector2Int softness = step.softness;
  std::vector<Engine::Tweening::Tween> tweens;
  tweens.push_back(Engine::Tweening::To(PaddingGetter(mask, &Engine::Vector4::x), PaddingSetter(mask, &Engine::Vector4::x),
                                        padding.x, step.time));
  tweens.push_back(Engine::Tweening::To(PaddingGetter(mask, &Engine::Vector4::y), PaddingSetter(mask, &Engine::Vector4::y),
                                        padding.y, step.time));
  tweens.push_back(Engine::Tweening::To(PaddingGetter(mask, &Engine::Vector4::z), PaddingSetter(mask, &Engine::Vector4::z),
                                        padding.z, step.time));
  tweens.push_back(Engine::Tweening::To(PaddingGetter(mask, &Engine::Vector4::w), PaddingSetter(mask, &Engine::Vector4::w),
                                        padding.w, step.time));
  tweens.push_back(Engine::Tweening::To(SoftnessGetter(mask, &Engine::Vector2Int::x),
                                        SoftnessSetter(mask, &Engine::Vector2Int::x), softness.x, step.time));
  tweens.push_back(Engine::Tweening::To(SoftnessGetter(mask, &Engine::Vector2Int::y),
                                        SoftnessSetter(mask, &Engine::Vector2Int::y), softness.y, step.time));
  for (Engine::Tweening::Tween& tween : tweens) {
    tween.SetLink(GetNode());
    stepTweens_.push_back(tween);
  }
  return tweens.back();
}

}  // namespace Fenra::UI::Animation
