#pragma once

namespace Engine {
class Node;
}

namespace Fenra {

class HintBuyCanvas;
class RemoveAdsCanvas;
class RewardedCoinModule;
class ShopPopup;

// The shop's screens, in their order under the parent.
struct ShopMenuParts {
  HintBuyCanvas* hintBuy = nullptr;
  ShopPopup* shop = nullptr;
  RemoveAdsCanvas* removeAds = nullptr;
  RewardedCoinModule* coinOffer = nullptr;
};

// Builds the shop's popups under the parent: the hint purchase popup "HintBuyCanvas", the shop
// "ShopPopup", the remove-ads offer "RemoveAdsCanvas" and the shop-return offer
// "RewardedCoinModule" (which the shop page and the shop popup bring up), each hidden. Nothing
// (logged) without a parent.
ShopMenuParts BuildShopMenu(Engine::Node* parent);

}  // namespace Fenra
