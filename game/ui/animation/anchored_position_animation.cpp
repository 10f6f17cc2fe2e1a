/*
 * Tells the shared property animation to move the anchored position, and how to jump straight onto
 * a marker.
 */
#include "game/ui/animation/anchored_position_animation.h"

namespace Fenra::UI::Animation {

using Engine::UI::RectTransform;

AnchoredPositionAnimation::Property AnchoredPositionAnimation::PropertyOf(const UIAnimationStep& /*step*/) const {
  return {&RectTransform::AnchoredPosition, &RectTransform::SetAnchoredPosition};
}

void AnchoredPositionAnimation::Snap(RectTransform& target, const UIAnimationStep& step) const {
  // The anchored position places the pivot, so under a different pivot the same position would put
  // the rectangle elsewhere.
  target.SetPivot(step.reference->Pivot());
  target.SetAnchoredPosition(step.reference->AnchoredPosition());
  target.SetSizeDelta(step.reference->SizeDelta());
}

}  // namespace Fenra::UI::Animation
