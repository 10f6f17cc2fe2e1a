/*
 * Assembles the quit prompt from the shared popup shell, puts the controlling component on the
 * shell's root and links the two buttons to it. The component gets the shell's element before the
 * buttons are wired. The popup node is switched off last, while the root that carries the
 * component is left as it is.
 */
#include "game/popups/quit_game_canvas_prefab.h"

#include "engine/log.h"
#include "engine/node.h"
#include "game/popups/quit_game_canvas.h"
#include "game/ui/base/button.h"
#include "game/ui/prefab/palette.h"
#include "game/ui/prefab/popup_shell.h"
#include "game/ui/ui_element.h"

namespace Fenra {

QuitGameCanvas* BuildQuitGameCanvas(Engine::Node* parent) {
  if (parent == nullptr) {
    Engine::Log::Operation(Engine::LogLevel::Error, "BuildQuitGameCanvas", "the parent is missing");
    return nullptr;
  }
  Prefab::PopupShell shell = Prefab::BuildPopupShell(parent, "QuitGameCanvas", 100, "Quit the game?", {880, 600});
  auto* quitCanvas = shell.root->AddComponent<QuitGameCanvas>();
  quitCanvas->uiElement = shell.element;

  // The listeners hold this weak reference, so a press after the component is gone does nothing
  // instead of calling through a dangling pointer.
  const Engine::WeakRef<QuitGameCanvas> target(quitCanvas);
  UI::Base::Button* quit =
      Prefab::AddPanelButton(shell.panel, "QuitButton", "Quit", Prefab::kDangerButton, {-210, 64});
  quit->AddClickListener([target] {
    if (QuitGameCanvas* self = target.Get()) self->OnClickQuit();
  });
  UI::Base::Button* cancel =
      Prefab::AddPanelButton(shell.panel, "CancelButton", "Cancel", Prefab::kPrimaryButton, {210, 64});
  cancel->AddClickListener([target] {
    if (QuitGameCanvas* self = target.Get()) self->OnClickCancel();
  });

  shell.popup->SetActive(false);
  return quitCanvas;
}

}  // namespace Fenra
