/*
 * Builds the popup's node tree on a shared popup shell and fills in what ShopPopup needs to run:
 * its show element, the content it scrolls and the section targets. The close button calls Hide
 * through a weak reference, so a press after the popup is gone does nothing.
 */
#include "game/menus/shop/shop_popup_prefab.h"

#include "engine/log.h"
#include "engine/node.h"
#include "engine/ui/rect_mask_2d.h"
#include "engine/ui/rect_transform.h"
#include "game/menus/shop/shop_popup.h"
#include "game/menus/shop/shop_sections_prefab.h"
#include "game/ui/base/button.h"
#include "game/ui/prefab/palette.h"
#include "game/ui/prefab/popup_shell.h"
#include "game/ui/ui_element.h"

namespace Fenra {

namespace {

constexpr float kSectionHeight = 700;
// Above the hint purchase popup, which stays open beneath the shop when coins are short.
constexpr int kSortingOrder = 125;

}  // namespace

ShopPopup* BuildShopPopup(Engine::Node* parent) {
  if (parent == nullptr) {
    Engine::Log::Operation(Engine::LogLevel::Error, "BuildShopPopup", "the parent is missing");
    return nullptr;
  }
  Prefab::PopupShell shell = Prefab::BuildPopupShell(parent, "ShopPopup", kSortingOrder, "Shop", {1000, 1700});
  auto* shop = shell.root->AddComponent<ShopPopup>();
  shop->showElement = shell.element;

  Engine::Node* list = shell.panel->AddChild("List");
  Engine::UI::RectTransform::Of(list)->StretchToParent({0, -20}, {-80, -440});
  list->AddComponent<Engine::UI::RectMask2D>();
  Engine::Node* content = list->AddChild("Content");
  auto* contentRect = Engine::UI::RectTransform::Of(content);
  // Hangs from the list's top edge, so y 0 shows the first section. Four sections of 700 make it
  // 2800 high.
  contentRect->Set({0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, kSectionHeight * 4});
  shop->content = contentRect;
  // Only the section targets are kept; the pack pointers in the result are not needed here.
  shop->rectTargets = BuildShopSections(content, kSectionHeight).sections;

  const Engine::WeakRef<ShopPopup> target(shop);
  UI::Base::Button* close =
      Prefab::AddPanelButton(shell.panel, "CloseButton", "Close", Prefab::kSecondaryButton, {0, 60});
  close->AddClickListener([target] {
    if (ShopPopup* self = target.Get()) self->Hide();
  });
  // Switches off the popup node, not the canvas root that carries the ShopPopup component.
  shell.popup->SetActive(false);
  return shop;
}

}  // namespace Fenra
