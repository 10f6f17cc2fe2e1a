/*
 * Builds the loading overlay as a canvas root with a stretched popup child holding the dim and the
 * label. The component sits on the root, while the element it shows and hides sits on the popup.
 */
#include "game/popups/loading_canvas_prefab.h"

#include "engine/log.h"
#include "engine/node.h"
#include "engine/ui/graphic_raycaster.h"
#include "game/popups/loading_canvas.h"
#include "game/ui/prefab/graphics.h"
#include "game/ui/prefab/layout.h"
#include "game/ui/prefab/palette.h"
#include "game/ui/ui_element.h"

namespace Fenra {

LoadingCanvas* BuildLoadingCanvas(Engine::Node* parent) {
  if (parent == nullptr) {
    Engine::Log::Operation(Engine::LogLevel::Error, "BuildLoadingCanvas", "the parent is missing");
    return nullptr;
  }
  Engine::Node* root = Prefab::AddLayerCanvas(parent, "LoadingCanvas", 200);
  auto* loading = root->AddComponent<LoadingCanvas>();

  Engine::Node* popup = root->AddChild("Popup");
  Prefab::Stretch(popup);
  popup->AddComponent<Engine::UI::GraphicRaycaster>();
  loading->uiElement = popup->AddComponent<UI::UIElement>();

  // Takes every press while the game is busy.
  Prefab::AddCoverImage(popup, "Dim", Prefab::kLoadingDim);

  Engine::Node* label = Prefab::AddCenteredNode(popup, "Title", {0, 0}, {800, 160});
  Prefab::AddLabel(label, "Loading", 72, Prefab::kTextOnDark);

  // Only the popup is switched off; the root is left alone. Show would return early if the popup's
  // element were already active.
  popup->SetActive(false);
  return loading;
}

}  // namespace Fenra
