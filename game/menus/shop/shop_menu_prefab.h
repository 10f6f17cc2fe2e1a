#pragma once

namespace Engine {
class Node;
}

namespace Fenra {

class HintBuyCanvas;
class RemoveAdsCanvas;
class ShopPopup;

// The shop's screens, in their order under the parent.
struct ShopMenuParts {
  HintBuyCanvas* hintBuy = nullptr;
  ShopPopup* shop = nullptr;
  RemoveAdsCanvas* removeAds = nullptr;
};

// Builds the shop's popups under the parent: the hint purchase popup "HintBuyCanvas", the shop
// "ShopPopup" and the remove-ads offer "RemoveAdsCanvas", each hidden. Nothing (logged) without a
// parent.
ShopMenuParts BuildShopMenu(Engine::Node* parent);

}  // namespace Fenra
