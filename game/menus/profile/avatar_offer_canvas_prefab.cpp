#include "game/menus/profile/avatar_offer_canvas_prefab.h"

#include "engine/log.h"
#include "engine/node.h"
#include "engine/ui/image.h"
#include "game/menus/profile/avatar_offer_canvas.h"
#include "game/ui/base/button.h"
#include "game/ui/prefab/layout.h"
#include "game/ui/prefab/palette.h"
#include "game/ui/prefab/popup_shell.h"
#include "game/ui/ui_element.h"

namespace Fenra {

SpecialAvatarCanvas* BuildSpecialAvatarCanvas(Engine::Node* parent) {
  if (parent == nullptr) {
    Engine::Log::Operation(Engine::LogLevel::Error, "BuildSpecialAvatarCanvas", "the parent is missing");
    return nullptr;
  }
  Prefab::PopupShell shell =
      Prefab::BuildPopupShell(parent, "SpecialAvatarCanvas", 120, "Special Avatar", {880, 900});
  auto* offer = shell.root->AddComponent<SpecialAvatarCanvas>();
  offer->uiElement = shell.element;
  Engine::Node* avatar = Prefab::AddCenteredNode(shell.panel, "Avatar", {0, 40}, {320, 320});
  avatar->AddComponent<Engine::UI::Image>()->SetRaycastTarget(false);
  const Engine::WeakRef<SpecialAvatarCanvas> target(offer);
  UI::Base::Button* close =
      Prefab::AddPanelButton(shell.panel, "CloseButton", "Close", Prefab::kSecondaryButton, {0, 64});
  close->AddClickListener([target] {
    if (SpecialAvatarCanvas* self = target.Get()) self->Hide();
  });
  shell.popup->SetActive(false);
  return offer;
}

}  // namespace Fenra
