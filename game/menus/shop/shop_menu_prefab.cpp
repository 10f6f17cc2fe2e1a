/*
 * Calls the four shop screen builders in turn on one parent and gathers their pointers.
 */
#include "game/menus/shop/shop_menu_prefab.h"

#include "game/menus/shop/hint_buy_canvas_prefab.h"
#include "game/menus/shop/remove_ads_canvas_prefab.h"
#include "game/menus/shop/rewarded_coin_module_prefab.h"
#include "game/menus/shop/shop_popup_prefab.h"
#include "game/util/guard.h"

namespace Fenra {

ShopMenuParts BuildShopMenu(Engine::Node* parent) {
  if (parent == nullptr) return Guard::Fail("BuildShopMenu", "the parent is missing", ShopMenuParts{});
  ShopMenuParts parts;
  // The call order is the order of the screens under the parent, so moving a line changes that
  // too.
  parts.hintBuy = BuildHintBuyCanvas(parent);
  parts.shop = BuildShopPopup(parent);
  parts.removeAds = BuildRemoveAdsCanvas(parent);
  parts.coinOffer = BuildRewardedCoinModule(parent);
  return parts;
}

}  // namespace Fenra
