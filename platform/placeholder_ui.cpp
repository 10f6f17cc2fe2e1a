/*
 * Builds and removes the engine nodes that placeholder screens are made of: a top-level canvas,
 * labels under a parent node, and an action run on a click.
 */
#include "platform/placeholder_ui.h"

#include "engine/host.h"
#include "engine/node.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

#include <utility>

namespace Platform::PlaceholderUi {

void ClickAction::HandlePointerClick(const Engine::UI::PointerEventData& /*data*/) {
  // Calling an empty std::function would throw std::bad_function_call, so a click without an
  // action does nothing.
  if (action_) action_();
}

Engine::UI::Text* AddLabel(Engine::Node* parent, std::string name, std::string text, Engine::Vector2 point,
                           Engine::Vector2 offset, Engine::Vector2 size, float fontSize) {
  Engine::Node* node = parent->AddChild(std::move(name));
  Engine::UI::RectTransform::Of(node)->AnchorAt(point, offset, size);
  auto* label = node->AddComponent<Engine::UI::Text>(std::move(text));
  label->SetFontSize(fontSize);
  // Keeps the label out of raycasts, so its text does not take a tap meant for what lies behind
  // it.
  label->SetRaycastTarget(false);
  return label;
}

Engine::Node* AddTopLevelCanvas(Engine::Host& host, std::string name, int sortingOrder) {
  Engine::Node* root = host.CreateNode(std::move(name));
  root->SetDontDestroyOnLoad(true);
  root->AddComponent<Engine::UI::Canvas>()->SetSortingOrder(sortingOrder);
  root->AddComponent<Engine::UI::GraphicRaycaster>();
  Engine::UI::RectTransform::Of(root);
  return root;
}

void Discard(Engine::Host& host, Engine::Node* node) {
  // Destroy leaves the node in place until the frame ends, so it is switched off first.
  node->SetActive(false);
  host.Destroy(node);
}

}  // namespace Platform::PlaceholderUi
