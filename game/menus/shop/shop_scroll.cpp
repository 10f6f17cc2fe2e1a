/*
 * Turns a shop tab into a content position and tweens the content there; callers pass the result
 * of TargetPosition to MoveContent.
 */
#include "game/menus/shop/shop_scroll.h"

#include "engine/tween/tween.h"
#include "engine/ui/rect_transform.h"
#include "game/ui/animation/tween_target.h"

#include <cstddef>

namespace Fenra::ShopScroll {

using Engine::UI::RectTransform;

Engine::Vector2 TargetPosition(const std::vector<Engine::WeakRef<RectTransform>>& targets, ShopTab tab) {
  const auto index = static_cast<std::size_t>(tab);
  // The tab's value is the index, so a short list or a destroyed section ends in the (0, 0)
  // fallback.
  const RectTransform* section = index < targets.size() ? targets[index].Get() : nullptr;
  if (section == nullptr) return {0, 0};
  // Sections lie at negative y below the content's top: one at -700 needs the content raised to y
  // 700.
  return {0, -section->AnchoredPosition().y};
}

Engine::Task<void> MoveContent(Engine::WeakRef<RectTransform> content, Engine::Vector2 position, float seconds) {
  namespace TweenTarget = UI::Animation::TweenTarget;
  if (!content) co_return;
  Engine::Tweening::Tween move =
      Engine::Tweening::To(TweenTarget::Getter(content, &RectTransform::AnchoredPosition),
                           TweenTarget::Setter(content, &RectTransform::SetAnchoredPosition), position, seconds);
  move.SetLink(content.Get());
  Engine::Tweening::WaitForCompletion moved(move);
  co_await moved;
}

}  // namespace Fenra::ShopScroll
