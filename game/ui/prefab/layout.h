#pragma once

#include "engine/math.h"

#include <string>

namespace Engine {
class Host;
class Node;
namespace UI {
class RectTransform;
}  // namespace UI
}  // namespace Engine

// Placing nodes and canvases (portrait layout on the 1080 by 1920 reference canvas).
namespace Fenra::Prefab {

// Covers the node's parent.
Engine::UI::RectTransform* Stretch(Engine::Node* node);
// Centres the node on its parent's centre with the offset and size.
Engine::UI::RectTransform* Centered(Engine::Node* node, Engine::Vector2 offset, Engine::Vector2 size);
// An empty child named `name`, centred on the parent with the offset and size.
Engine::Node* AddCenteredNode(Engine::Node* parent, std::string name, Engine::Vector2 offset, Engine::Vector2 size);
// A top-level canvas node of the scene: a canvas of that sorting order and a raycaster; it fills
// the screen.
Engine::Node* BuildRootCanvas(Engine::Host& host, const char* name, int sortingOrder);
// A child covering the parent with a canvas of its own sorting order (overriding the parent's) and
// a raycaster: a layer drawn and hit above or below its siblings by that order.
Engine::Node* AddLayerCanvas(Engine::Node* parent, std::string name, int sortingOrder);

}  // namespace Fenra::Prefab
