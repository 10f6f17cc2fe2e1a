/*
 * Turns each step's markers into one path tween and appends it to the stored sequence. BuildSteps
 * dereferences the markers unchecked and so relies on CheckRun having turned away empty lists and
 * null entries, while SetFirstStep tests the first marker itself.
 */
#include "game/ui/animation/rect_path_animation.h"

#include "game/ui/animation/tween_target.h"

#include <string>

namespace Fenra::UI::Animation {

using Engine::UI::RectTransform;

void RectPathAnimation::SetFirstStep() {
  if (steps.empty()) return;
  const std::vector<RectTransform*>& markers = steps.front().positions;
  if (markers.empty() || markers.front() == nullptr) {
    LogSnapSkipped("the first step has no first marker");
    return;
  }
  if (RectTransform* target = RectTransform::Of(GetNode())) target->SetPosition(markers.front()->Position());
}

void RectPathAnimation::CheckRun() {
  for (std::size_t i = 0; i < steps.size(); ++i) {
    // Steps count from 0 in the message: a second step without markers gives "step 1 has no
    // markers".
    if (steps[i].positions.empty()) FailRun("step " + std::to_string(i) + " has no markers");
    for (const RectTransform* marker : steps[i].positions) {
      if (marker == nullptr) FailRun("step " + std::to_string(i) + " has a missing marker");
    }
  }
}

void RectPathAnimation::BuildSteps() {
  const Engine::WeakRef<RectTransform> target(RectTransform::Of(GetNode()));
  for (const UIAnimationStep& step : steps) {
    std::vector<Engine::Vector3> points;
    points.reserve(step.positions.size());
    // Positions are read once, here, so a marker that moves later does not bend a path already
    // built.
    for (const RectTransform* marker : step.positions) points.push_back(marker->Position());
    Engine::Tweening::Tween tween =
        Engine::Tweening::Path(TweenTarget::Getter(target, &RectTransform::Position),
                               TweenTarget::Setter(target, &RectTransform::SetPosition), std::move(points), step.time,
                               kPathResolution);
    tween.SetDelay(step.startDelay);
    sequence.Append(tween);
    sequence.SetEase(step.ease);
  }
}

}  // namespace Fenra::UI::Animation
