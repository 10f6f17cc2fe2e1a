#pragma once

namespace Engine {
class Node;
}

namespace Fenra {

class ShopPopup;

// Builds the shop popup under the parent: a top canvas "ShopPopup" (drawn above the hint purchase
// popup) holding the (inactive) popup with a dim, a panel, a list with one section per shop tab
// and its items ("Popup/Panel/List/Content/<tab>", see BuildShopSections) and a close button
// ("Popup/Panel/CloseButton"). Null (logged) without a parent.
ShopPopup* BuildShopPopup(Engine::Node* parent);

}  // namespace Fenra
