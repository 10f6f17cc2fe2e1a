#include "game/popups/loading_canvas_prefab.h"

#include "engine/log.h"
#include "engine/node.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/popups/loading_canvas.h"
#include "game/ui/prefab/popup_prefab.h"
#include "game/ui/ui_element.h"

namespace Fenra {

LoadingCanvas* BuildLoadingCanvas(Engine::Node* parent) {
  if (parent == nullptr) {
    Engine::Log::Operation(Engine::LogLevel::Error, "BuildLoadingCanvas", "the parent is missing");
    return nullptr;
  }
  Engine::Node* root = parent->AddChild("LoadingCanvas");
  ScreenPrefab::Stretch(root);
  auto* canvas = root->AddComponent<Engine::UI::Canvas>();
  canvas->SetSortingOrder(200);
  canvas->SetOverrideSorting(true);
  root->AddComponent<Engine::UI::GraphicRaycaster>();
  auto* loading = root->AddComponent<LoadingCanvas>();

  Engine::Node* popup = root->AddChild("Popup");
  ScreenPrefab::Stretch(popup);
  popup->AddComponent<Engine::UI::GraphicRaycaster>();
  loading->uiElement = popup->AddComponent<UI::UIElement>();

  // Takes every press while the game is busy.
  Engine::Node* dim = popup->AddChild("Dim");
  ScreenPrefab::Stretch(dim);
  dim->AddComponent<Engine::UI::Image>()->SetColor({0, 0, 0, 0.75f});

  Engine::Node* label = popup->AddChild("Title");
  Engine::UI::RectTransform::Of(label)->Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {800, 160});
  ScreenPrefab::AddLabel(label, "Loading", 72, ScreenPrefab::kLabel);

  popup->SetActive(false);
  return loading;
}

}  // namespace Fenra
