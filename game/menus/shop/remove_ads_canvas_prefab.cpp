#include "game/menus/shop/remove_ads_canvas_prefab.h"

#include "engine/log.h"
#include "engine/node.h"
#include "game/ui/prefab/popup_prefab.h"
#include "game/menus/shop/remove_ads_canvas.h"
#include "game/ui/base/button.h"
#include "game/ui/ui_element.h"

namespace Fenra {

RemoveAdsCanvas* BuildRemoveAdsCanvas(Engine::Node* parent) {
  if (parent == nullptr) {
    Engine::Log::Operation(Engine::LogLevel::Error, "BuildRemoveAdsCanvas", "the parent is missing");
    return nullptr;
  }
  ScreenPrefab::PopupShell shell = ScreenPrefab::BuildPopupShell(parent, "RemoveAdsCanvas", 120, "Remove Ads", {880, 700});
  auto* offer = shell.root->AddComponent<RemoveAdsCanvas>();
  offer->uiElement = shell.element;
  ScreenPrefab::AddPanelText(shell.panel, "Message", "Play without ads.", 48, ScreenPrefab::kBody, {0, -250}, {780, 160});
  const Engine::WeakRef<RemoveAdsCanvas> target(offer);
  UI::Base::Button* close =
      ScreenPrefab::AddPanelButton(shell.panel, "CloseButton", "Close", ScreenPrefab::kSecondary, {0, 64});
  close->AddClickListener([target] {
    if (RemoveAdsCanvas* self = target.Get()) self->Hide();
  });
  shell.popup->SetActive(false);
  return offer;
}

}  // namespace Fenra
