/*
 * Small builders that each add a node or a component, set it up and return it, so that a caller
 * can hang more on it or keep a reference.
 */
#include "tracking/sample/sample_prefab.h"

#include "engine/node.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

#include <utility>

namespace FenraStudio::FenraTrackingSystem::Sample::Prefab {

Engine::Node* AddCentered(Engine::Node* parent, std::string name, Engine::Vector2 offset, Engine::Vector2 size) {
  Engine::Node* node = parent->AddChild(std::move(name));
  Engine::UI::RectTransform::Of(node)->AnchorAt(Engine::UI::RectTransform::kCenter, offset, size);
  return node;
}

Engine::Node* AddCover(Engine::Node* parent, std::string name) {
  Engine::Node* node = parent->AddChild(std::move(name));
  Engine::UI::RectTransform::Of(node)->StretchToParent();
  return node;
}

// The canvas sits on a covering node, so a screen fills its parent, and the order given here
// decides which screen lies over another: the sample uses 0, 10 and 20.
Engine::UI::Canvas* AddScreenCanvas(Engine::Node* parent, std::string name, int sortingOrder) {
  Engine::Node* node = AddCover(parent, std::move(name));
  auto* canvas = node->AddComponent<Engine::UI::Canvas>();
  canvas->SetSortingOrder(sortingOrder);
  canvas->SetOverrideSorting(true);
  node->AddComponent<Engine::UI::GraphicRaycaster>();
  return canvas;
}

// Adds to the node it is given and makes no child, unlike AddLabel.
Engine::UI::Image* AddImage(Engine::Node* node, Engine::Color color, bool raycastTarget) {
  auto* image = node->AddComponent<Engine::UI::Image>();
  image->SetColor(color);
  image->SetRaycastTarget(raycastTarget);
  return image;
}

Engine::UI::Text* AddLabel(Engine::Node* parent, std::string name, std::string text, float fontSize) {
  Engine::Node* node = AddCover(parent, std::move(name));
  auto* label = node->AddComponent<Engine::UI::Text>(std::move(text));
  label->SetFontSize(fontSize);
  label->SetColor(kText);
  // The label covers its parent, so as a raycast target it would lie over a button's image and
  // catch the taps meant for it.
  label->SetRaycastTarget(false);
  return label;
}

}  // namespace FenraStudio::FenraTrackingSystem::Sample::Prefab
