/*
 * Plays the bubble's flight from the booster bar to a target in strict sequence: reset the bubble,
 * grow the bar, show the bubble, then scale and jump together, then hide. PlayUseAnimation leaves
 * the bar enlarged, so a caller has to follow it with PlayCompleteAnimation to bring it back.
 * Objects may vanish during a wait, so they are held weakly and tested again afterwards.
 */
#include "game/modes/main/extra_move_hint_animation.h"

#include "engine/log.h"
#include "engine/node.h"
#include "engine/tween/tween.h"
#include "engine/ui/rect_transform.h"
#include "game/ui/animation/tween_target.h"
#include "game/ui/ui_element.h"

namespace Fenra::GameMode::Main {
namespace {

using Engine::UI::RectTransform;
namespace TweenTarget = Fenra::UI::Animation::TweenTarget;
using Fenra::UI::Animation::UIAnimation;

}  // namespace

Engine::Task<void> ExtraMoveHintAnimation::PlayUseAnimation(Engine::WeakRef<RectTransform> target) {
  Fenra::UI::UIElement* bubble = bubbleElement.Get();
  if (bubble == nullptr) {
    Engine::Log::Operation(Engine::LogLevel::Error, "ExtraMoveHintAnimation.PlayUseAnimation",
                           "the bubble is missing");
    co_return;
  }
  const Engine::WeakRef<ExtraMoveHintAnimation> self(this);
  const Engine::WeakRef<Fenra::UI::UIElement> bubbleRef(bubble);
  const Engine::WeakRef<RectTransform> bubbleRect(RectTransform::Of(bubble->GetNode()));
  // Saved only once: after a flight the bubble stands at the target with scale 2, so reading its
  // place again would start the next flight there. Position and scale are both put back before the
  // first wait.
  if (!bubbleHome_) bubbleHome_ = bubbleRect->AnchoredPosition();
  bubbleRect->SetAnchoredPosition(*bubbleHome_);
  bubbleRect->SetLocalScale({1, 1, 1});

  Engine::Task<void> grown = UIAnimation::PlayIfAlive(barScaleUp);
  co_await grown;
  if (!self || !bubbleRef) co_return;
  Engine::Task<void> shown = bubbleRef->Show();
  co_await shown;
  if (!self || !bubbleRect) co_return;

  // The scale tween is started but not awaited; it runs beside the jump, and both are given 1.0 as
  // their duration. Linking them to the bubble's transform ties them to its lifetime.
  Engine::Tweening::Tween scale =
      Engine::Tweening::To(TweenTarget::Getter(bubbleRect, &RectTransform::LocalScale),
                           TweenTarget::Setter(bubbleRect, &RectTransform::SetLocalScale),
                           Engine::Vector3{2.0f, 2.0f, 2.0f}, 1.0f);
  scale.SetLink(bubbleRect.Get());
  if (const RectTransform* end = target.Get()) {
    Engine::Tweening::Tween jump = Engine::Tweening::Jump(TweenTarget::Getter(bubbleRect, &RectTransform::Position),
                                                          TweenTarget::Setter(bubbleRect, &RectTransform::SetPosition),
                                                          end->Position(), -50.0f, 1, 1.0f);
    jump.SetLink(bubbleRect.Get());
    Engine::Tweening::WaitForCompletion landed(jump);
    co_await landed;
    if (!self) co_return;
  } else {
    // Without a target the bubble doesn't jump, and the hide below starts at once, while the scale
    // tween is still running.
    Engine::Log::Operation(Engine::LogLevel::Warning, "ExtraMoveHintAnimation.PlayUseAnimation",
                           "the target is missing");
  }
  // The hide isn't awaited, so the caller resumes when the bubble lands, not when it has faded.
  if (Fenra::UI::UIElement* element = bubbleRef.Get()) StartTask(element->Hide());
}

Engine::Task<void> ExtraMoveHintAnimation::PlayCompleteAnimation() {
  Engine::Task<void> shrunk = UIAnimation::PlayIfAlive(barScaleDown);
  co_await shrunk;
}

}  // namespace Fenra::GameMode::Main
