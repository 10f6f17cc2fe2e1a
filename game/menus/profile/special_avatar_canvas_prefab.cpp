/*
 * Builds the special avatar popup from the shared popup shell and puts a SpecialAvatarCanvas on
 * the shell's root. The popup node itself is switched off at the end, so the component's own node
 * stays active while the popup is closed.
 */
#include "game/menus/profile/special_avatar_canvas_prefab.h"

#include "engine/log.h"
#include "engine/node.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/menus/profile/special_avatar_canvas.h"
#include "game/ui/prefab/popup_prefab.h"
#include "game/ui/base/button.h"
#include "game/ui/ui_element.h"

namespace Fenra {

SpecialAvatarCanvas* BuildSpecialAvatarCanvas(Engine::Node* parent) {
  if (parent == nullptr) {
    Engine::Log::Operation(Engine::LogLevel::Error, "BuildSpecialAvatarCanvas", "the parent is missing");
    return nullptr;
  }
  ScreenPrefab::PopupShell shell =
      ScreenPrefab::BuildPopupShell(parent, "SpecialAvatarCanvas", 120, "Special Avatar", {880, 900});
  auto* offer = shell.root->AddComponent<SpecialAvatarCanvas>();
  offer->uiElement = shell.element;
  Engine::Node* avatar = shell.panel->AddChild("Avatar");
  Engine::UI::RectTransform::Of(avatar)->Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 40}, {320, 320});
  // The picture takes no presses itself.
  avatar->AddComponent<Engine::UI::Image>()->SetRaycastTarget(false);
  // Held weakly, so a press on the close button after the component is gone does nothing.
  const Engine::WeakRef<SpecialAvatarCanvas> target(offer);
  UI::Base::Button* close =
      ScreenPrefab::AddPanelButton(shell.panel, "CloseButton", "Close", ScreenPrefab::kSecondary, {0, 64});
  close->AddClickListener([target] {
    if (SpecialAvatarCanvas* self = target.Get()) self->Hide();
  });
  shell.popup->SetActive(false);
  return offer;
}

}  // namespace Fenra
