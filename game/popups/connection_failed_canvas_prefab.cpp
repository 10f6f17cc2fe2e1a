/*
 * Assembles the connection notice from the shared popup shell and wires its OK button to the
 * component. The component goes on the shell's root and refers to the shell's element, which it
 * later shows and hides.
 */
#include "game/popups/connection_failed_canvas_prefab.h"

#include "engine/log.h"
#include "engine/node.h"
#include "game/popups/connection_failed_canvas.h"
#include "game/ui/base/button.h"
#include "game/ui/prefab/palette.h"
#include "game/ui/prefab/popup_shell.h"
#include "game/ui/ui_element.h"

namespace Fenra {

ConnectionFailedCanvas* BuildConnectionFailedCanvas(Engine::Node* parent) {
  if (parent == nullptr) {
    Engine::Log::Operation(Engine::LogLevel::Error, "BuildConnectionFailedCanvas", "the parent is missing");
    return nullptr;
  }
  Prefab::PopupShell shell =
      Prefab::BuildPopupShell(parent, "ConnectionFailedCanvas", 150, "Connection Failed", {880, 640});
  auto* notice = shell.root->AddComponent<ConnectionFailedCanvas>();
  notice->uiElement = shell.element;
  Prefab::AddPanelText(shell.panel, "Message", "Please check your internet connection and try again.", 48,
                       Prefab::kBodyText, {0, -230}, {780, 200});
  // The listener holds a weak reference, so a click after the notice is destroyed does nothing.
  const Engine::WeakRef<ConnectionFailedCanvas> target(notice);
  UI::Base::Button* ok = Prefab::AddPanelButton(shell.panel, "OkButton", "OK", Prefab::kPrimaryButton, {0, 64});
  ok->AddClickListener([target] {
    if (ConnectionFailedCanvas* self = target.Get()) self->OnClickOk();
  });
  // Show returns early while its element is active, so the popup has to start inactive for the
  // first call to work.
  shell.popup->SetActive(false);
  return notice;
}

}  // namespace Fenra
