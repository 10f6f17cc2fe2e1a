#pragma once

#include "engine/math.h"
#include "engine/object.h"
#include "engine/task.h"
#include "game/menus/shop/shop_tab.h"

#include <vector>

namespace Engine::UI {
class RectTransform;
}

// Scrolling a shop list to one of its sections.
namespace Fenra::ShopScroll {

// Where the content sits when the tab's section is at the top of the list: x 0 and y minus the
// section's anchored y (targets hold one section per tab, in ShopTab order); (0, 0) for a tab
// without a section.
Engine::Vector2 TargetPosition(const std::vector<Engine::WeakRef<Engine::UI::RectTransform>>& targets, ShopTab tab);

// Tweens the content's anchored position to the position over the seconds (scaled time); at once
// without content.
Engine::Task<void> MoveContent(Engine::WeakRef<Engine::UI::RectTransform> content, Engine::Vector2 position,
                               float seconds);

}  // namespace Fenra::ShopScroll
