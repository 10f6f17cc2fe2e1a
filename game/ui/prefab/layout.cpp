/*
 * Creates and places the bare nodes that screens are built on: rectangles that stretch or centre,
 * and canvases that pair a sorting order with a raycaster. AddCenteredNode and AddLayerCanvas
 * create the child first, then place it through Centered and Stretch.
 */
#include "game/ui/prefab/layout.h"

#include "engine/host.h"
#include "engine/node.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/rect_transform.h"

#include <utility>

namespace Fenra::Prefab {

Engine::UI::RectTransform* Stretch(Engine::Node* node) {
  Engine::UI::RectTransform* rect = Engine::UI::RectTransform::Of(node);
  rect->StretchToParent();
  return rect;
}

Engine::UI::RectTransform* Centered(Engine::Node* node, Engine::Vector2 offset, Engine::Vector2 size) {
  Engine::UI::RectTransform* rect = Engine::UI::RectTransform::Of(node);
  rect->AnchorAt(Engine::UI::RectTransform::kCenter, offset, size);
  return rect;
}

Engine::Node* AddCenteredNode(Engine::Node* parent, std::string name, Engine::Vector2 offset, Engine::Vector2 size) {
  Engine::Node* node = parent->AddChild(std::move(name));
  Centered(node, offset, size);
  return node;
}

Engine::Node* BuildRootCanvas(Engine::Host& host, const char* name, int sortingOrder) {
  Engine::Node* node = host.CreateNode(name);
  node->AddComponent<Engine::UI::Canvas>()->SetSortingOrder(sortingOrder);
  node->AddComponent<Engine::UI::GraphicRaycaster>();
  // The returned rectangle is dropped: no anchors or size are set here, whereas AddLayerCanvas
  // stretches its node.
  Engine::UI::RectTransform::Of(node);
  return node;
}

Engine::Node* AddLayerCanvas(Engine::Node* parent, std::string name, int sortingOrder) {
  Engine::Node* node = parent->AddChild(std::move(name));
  Stretch(node);
  auto* canvas = node->AddComponent<Engine::UI::Canvas>();
  canvas->SetSortingOrder(sortingOrder);
  // Without the override the nested canvas would follow its parent's sorting, and the order set
  // above would not count.
  canvas->SetOverrideSorting(true);
  node->AddComponent<Engine::UI::GraphicRaycaster>();
  return node;
}

}  // namespace Fenra::Prefab
