#include "game/menus/shop/shop_popup_prefab.h"

#include "engine/log.h"
#include "engine/node.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_mask_2d.h"
#include "engine/ui/rect_transform.h"
#include "game/menus/shop/shop_popup.h"
#include "game/ui/base/button.h"
#include "game/ui/prefab/palette.h"
#include "game/ui/prefab/popup_shell.h"
#include "game/ui/ui_element.h"

namespace Fenra {

namespace {

constexpr float kSectionHeight = 700;
constexpr const char* kSections[] = {"Special", "Gold", "Ticket", "Hint"};

}  // namespace

ShopPopup* BuildShopPopup(Engine::Node* parent) {
  if (parent == nullptr) {
    Engine::Log::Operation(Engine::LogLevel::Error, "BuildShopPopup", "the parent is missing");
    return nullptr;
  }
  Prefab::PopupShell shell = Prefab::BuildPopupShell(parent, "ShopPopup", 110, "Shop", {1000, 1700});
  auto* shop = shell.root->AddComponent<ShopPopup>();
  shop->uiElement = shell.element;

  Engine::Node* list = shell.panel->AddChild("List");
  Engine::UI::RectTransform::Of(list)->StretchToParent({0, -20}, {-80, -440});
  list->AddComponent<Engine::UI::RectMask2D>();
  Engine::Node* content = list->AddChild("Content");
  auto* contentRect = Engine::UI::RectTransform::Of(content);
  contentRect->Set({0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, kSectionHeight * 4});
  shop->content = contentRect;
  float top = 0;
  for (const char* name : kSections) {
    Engine::Node* section = content->AddChild(name);
    auto* rect = Engine::UI::RectTransform::Of(section);
    rect->Set({0, 1}, {1, 1}, {0.5f, 1}, {0, top}, {0, kSectionHeight - 40});
    section->AddComponent<Engine::UI::Image>()->SetColor(Prefab::kShopSection);
    Prefab::AddPanelText(section, "Title", name, 60, Prefab::kTextOnLight, {0, -30}, {800, 120});
    shop->sections.push_back(rect);
    top -= kSectionHeight;
  }

  const Engine::WeakRef<ShopPopup> target(shop);
  UI::Base::Button* close =
      Prefab::AddPanelButton(shell.panel, "CloseButton", "Close", Prefab::kSecondaryButton, {0, 60});
  close->AddClickListener([target] {
    if (ShopPopup* self = target.Get()) self->Hide();
  });
  shell.popup->SetActive(false);
  return shop;
}

}  // namespace Fenra
