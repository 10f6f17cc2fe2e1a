#pragma once

#include "engine/host.h"
#include "engine/math.h"
#include "engine/node.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

#include <ostream>
#include <string>

namespace UITestScene {

// A top-level canvas that takes pointer input.
inline Engine::Node* AddCanvas(Engine::Host& host, const std::string& name, int sortingOrder = 0) {
  Engine::Node* node = host.CreateNode(name);
  Engine::UI::RectTransform::Of(node);
  node->AddComponent<Engine::UI::Canvas>()->SetSortingOrder(sortingOrder);
  node->AddComponent<Engine::UI::GraphicRaycaster>();
  return node;
}

// A child whose rectangle sits at a fixed place of a full-screen parent: bottom-left corner at
// (x, y) in the parent's lower-left-anchored space.
inline Engine::Node* AddBox(Engine::Node* parent, const std::string& name, Engine::Rect rect) {
  Engine::Node* node = parent->AddChild(name);
  Engine::UI::RectTransform::Of(node)->Set({0, 0}, {0, 0}, {0, 0}, {rect.x, rect.y}, {rect.width, rect.height});
  return node;
}

// A box that shows an image (a raycast target).
inline Engine::Node* AddImage(Engine::Node* parent, const std::string& name, Engine::Rect rect) {
  Engine::Node* node = AddBox(parent, name, rect);
  node->AddComponent<Engine::UI::Image>();
  return node;
}

// A child that covers its parent exactly.
inline Engine::Node* AddStretched(Engine::Node* parent, const std::string& name) {
  Engine::Node* node = parent->AddChild(name);
  Engine::UI::RectTransform::Of(node)->Set({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  return node;
}

}  // namespace UITestScene

namespace Engine {
inline void PrintTo(const Rect& r, std::ostream* os) {
  *os << "Rect{" << r.x << ", " << r.y << ", " << r.width << ", " << r.height << "}";
}
inline void PrintTo(const Vector2& v, std::ostream* os) { *os << "(" << v.x << ", " << v.y << ")"; }
inline void PrintTo(const Vector3& v, std::ostream* os) { *os << "(" << v.x << ", " << v.y << ", " << v.z << ")"; }
}  // namespace Engine
