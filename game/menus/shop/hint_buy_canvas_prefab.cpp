#include "game/menus/shop/hint_buy_canvas_prefab.h"

#include "engine/log.h"
#include "engine/node.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/menus/shop/hint_buy_canvas.h"
#include "game/ui/base/button.h"
#include "game/ui/prefab/palette.h"
#include "game/ui/prefab/popup_shell.h"
#include "game/ui/ui_element.h"

namespace Fenra {

HintBuyCanvas* BuildHintBuyCanvas(Engine::Node* parent) {
  if (parent == nullptr) {
    Engine::Log::Operation(Engine::LogLevel::Error, "BuildHintBuyCanvas", "the parent is missing");
    return nullptr;
  }
  Prefab::PopupShell shell = Prefab::BuildPopupShell(parent, "HintBuyCanvas", 120, "", {900, 1100});
  auto* popup = shell.root->AddComponent<HintBuyCanvas>();
  popup->uiElement = shell.element;
  popup->hintName = shell.title;

  Engine::Node* icon = shell.panel->AddChild("BigIcon");
  Engine::UI::RectTransform::Of(icon)->AnchorAt(Engine::UI::RectTransform::kTopCenter, {0, -240}, {320, 320});
  auto* image = icon->AddComponent<Engine::UI::Image>();
  image->SetRaycastTarget(false);
  popup->bigIcon = image;
  popup->hintInfo = Prefab::AddPanelText(shell.panel, "Info", "", 46, Prefab::kBodyText, {0, -590}, {800, 180});

  const Engine::WeakRef<HintBuyCanvas> target(popup);
  UI::Base::Button* one =
      Prefab::AddPanelButton(shell.panel, "Buy1Button", "0", Prefab::kPrimaryButton, {-210, 180});
  one->AddClickListener([target] {
    if (HintBuyCanvas* self = target.Get()) self->OnClickBuy1();
  });
  popup->buy1 = one;
  UI::Base::Button* ten =
      Prefab::AddPanelButton(shell.panel, "Buy10Button", "0", Prefab::kPrimaryButton, {210, 180});
  ten->AddClickListener([target] {
    if (HintBuyCanvas* self = target.Get()) self->OnClickBuy10();
  });
  popup->buy10 = ten;
  UI::Base::Button* close =
      Prefab::AddPanelButton(shell.panel, "CloseButton", "Close", Prefab::kSecondaryButton, {0, 20}, {360, 120});
  close->AddClickListener([target] {
    if (HintBuyCanvas* self = target.Get()) self->Hide();
  });
  shell.popup->SetActive(false);
  return popup;
}

}  // namespace Fenra
