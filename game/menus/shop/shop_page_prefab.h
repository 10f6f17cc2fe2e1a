#pragma once

namespace Engine {
class Node;
}

namespace Fenra {

class Shop;

struct ShopPageParts {
  Shop* page = nullptr;
};

// Builds the shop page "ShopPage" under the parent (the main menu's canvas), hidden. Nothing
// (logged) without a parent.
ShopPageParts BuildShopPage(Engine::Node* parent);

}  // namespace Fenra
