/*
 * Writes pivots and anchored positions directly, without creating a tween. BuildSteps dereferences
 * each step's reference unchecked and depends on CheckRun for that.
 */
#include "game/ui/animation/rect_pivot_animation.h"

#include <string>

namespace Fenra::UI::Animation {

using Engine::UI::RectTransform;

void RectPivotAnimation::SetFirstStep() {
  if (steps.empty()) return;
  if (RectTransform* target = Target()) target->SetPivot(steps.front().pivot);
}

void RectPivotAnimation::CheckRun() { CheckReferences(steps); }

void RectPivotAnimation::BuildSteps() {
  RectTransform* target = Target();
  // Without a rectangle the steps are skipped and no failure is raised here.
  if (target == nullptr) return;
  for (const UIAnimationStep& step : steps) {
    target->SetPivot(step.pivot);
    target->SetAnchoredPosition(step.reference->AnchoredPosition());
  }
}

RectTransform* RectPivotAnimation::Target() { return OwnComponent(rectTransform); }

}  // namespace Fenra::UI::Animation
