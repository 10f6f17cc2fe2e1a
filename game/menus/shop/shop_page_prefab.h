#pragma once

#include <vector>

namespace Engine {
class Node;
}

namespace Fenra {

class Shop;
class ShopRewardedCoinPack;
class ShopRewardedTicketPack;
class ShopTapMenu;

struct ShopPageParts {
  Shop* page = nullptr;
  ShopTapMenu* tapMenu = nullptr;
  std::vector<ShopRewardedCoinPack*> coinPacks;
  std::vector<ShopRewardedTicketPack*> ticketPacks;
};

// Builds the shop page "ShopPage" under the parent (the main menu's canvas), hidden: the header
// "Header" with the title, and the content "Content" (the page's show element, fading in and out)
// holding the section tabs "Content/Tabs/<Special|Gold|Ticket|Hint>Button" and the scrolling list
// "Content/List/Items" with the four sections and their items (see BuildShopSections). A tab
// press scrolls the list to its section. Nothing (logged) without a parent.
ShopPageParts BuildShopPage(Engine::Node* parent);

}  // namespace Fenra
