/*
 * Assembles the remove-ads popup from the common popup shell, adds the message and the close
 * button, and connects them to a RemoveAdsCanvas on the shell's root. The result is handed back
 * hidden, ready for a later Show.
 */
#include "game/menus/shop/remove_ads_canvas_prefab.h"

#include "engine/log.h"
#include "engine/node.h"
#include "game/menus/shop/remove_ads_canvas.h"
#include "game/ui/base/button.h"
#include "game/ui/prefab/palette.h"
#include "game/ui/prefab/popup_shell.h"
#include "game/ui/ui_element.h"

namespace Fenra {

RemoveAdsCanvas* BuildRemoveAdsCanvas(Engine::Node* parent) {
  if (parent == nullptr) {
    Engine::Log::Operation(Engine::LogLevel::Error, "BuildRemoveAdsCanvas", "the parent is missing");
    return nullptr;
  }
  Prefab::PopupShell shell = Prefab::BuildPopupShell(parent, "RemoveAdsCanvas", 120, "Remove Ads", {880, 700});
  auto* offer = shell.root->AddComponent<RemoveAdsCanvas>();
  offer->uiElement = shell.element;
  Prefab::AddPanelText(shell.panel, "Message", "Play without ads.", 48, Prefab::kBodyText, {0, -250}, {780, 160});
  // The click listener holds a weak reference, so a press after the component is gone does
  // nothing.
  const Engine::WeakRef<RemoveAdsCanvas> target(offer);
  UI::Base::Button* close =
      Prefab::AddPanelButton(shell.panel, "CloseButton", "Close", Prefab::kSecondaryButton, {0, 64});
  close->AddClickListener([target] {
    if (RemoveAdsCanvas* self = target.Get()) self->Hide();
  });
  // The popup node is switched off, not the root that carries the component.
  shell.popup->SetActive(false);
  return offer;
}

}  // namespace Fenra
