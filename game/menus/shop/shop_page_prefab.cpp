#include "game/menus/shop/shop_page_prefab.h"

#include "engine/node.h"
#include "game/menus/shop/shop.h"
#include "game/ui/prefab/layout.h"
#include "game/ui/ui_element.h"
#include "game/util/guard.h"

namespace Fenra {

ShopPageParts BuildShopPage(Engine::Node* parent) {
  if (parent == nullptr) return Guard::Fail("BuildShopPage", "the parent is missing", ShopPageParts{});
  Engine::Node* node = parent->AddChild("ShopPage");
  Prefab::Stretch(node);
  auto* page = node->AddComponent<Shop>();
  Engine::Node* content = node->AddChild("Content");
  Prefab::Stretch(content);
  page->showElement = content->AddComponent<UI::UIElement>();
  Engine::Node* header = node->AddChild("Header");
  Prefab::Stretch(header);
  page->headerObject = header;
  content->SetActive(false);
  header->SetActive(false);
  return {page};
}

}  // namespace Fenra
