/*
 * Tweens only the size delta, while the snap also moves the rectangle to the first marker's
 * anchored position.
 */
#include "game/ui/animation/size_delta_animation.h"

namespace Fenra::UI::Animation {

using Engine::UI::RectTransform;

SizeDeltaAnimation::Property SizeDeltaAnimation::PropertyOf(const UIAnimationStep& /*step*/) const {
  return {&RectTransform::SizeDelta, &RectTransform::SetSizeDelta};
}

void SizeDeltaAnimation::Snap(RectTransform& target, const UIAnimationStep& step) const {
  // SetFirstStep has already turned away a null reference before it calls Snap.
  target.SetAnchoredPosition(step.reference->AnchoredPosition());
  target.SetSizeDelta(step.reference->SizeDelta());
}

}  // namespace Fenra::UI::Animation
