#pragma once

namespace Engine {
class Node;
}

namespace Fenra {

class ShopPopup;

// Builds the shop popup under the parent: a top canvas "ShopPopup" holding the (inactive) popup
// with a dim, a panel, a list with one section per shop tab ("Popup/Panel/List/Content/<tab>")
// and a close button ("Popup/Panel/CloseButton"). Null (logged) without a parent.
ShopPopup* BuildShopPopup(Engine::Node* parent);

}  // namespace Fenra
