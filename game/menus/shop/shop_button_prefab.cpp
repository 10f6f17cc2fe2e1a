/*
 * Makes a centred node beneath the parent and turns it into a ShopButton with a "+" caption scaled
 * to its height.
 */
#include "game/menus/shop/shop_button_prefab.h"

#include "engine/node.h"
#include "game/menus/shop/shop_button.h"
#include "game/ui/prefab/buttons.h"
#include "game/ui/prefab/layout.h"
#include "game/ui/prefab/palette.h"
#include "game/util/guard.h"

namespace Fenra {

ShopButton* BuildShopButton(Engine::Node* parent, Engine::Vector2 offset, Engine::Vector2 size) {
  if (parent == nullptr) return Guard::Fail("BuildShopButton", "the parent is missing", nullptr);
  Engine::Node* node = Prefab::AddCenteredNode(parent, "ShopButton", offset, size);
  // The caption size follows the height: the default 80 gives 80 * 0.7 = 56.
  return Prefab::MakeCaptionedButton<ShopButton>(node, Prefab::kRewardedButton, "+", size.y * 0.7f);
}

}  // namespace Fenra
