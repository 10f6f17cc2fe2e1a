#pragma once

#include "engine/math.h"

#include <string>

namespace Engine {
class Host;
class Node;
namespace UI {
class Canvas;
class Image;
class Text;
}  // namespace UI
}  // namespace Engine

// The few builders the sample's screens are made of, laid out on the 1080 by 1920 portrait
// reference canvas.
namespace FenraStudio::FenraTrackingSystem::Sample::Prefab {

inline constexpr Engine::Color kBackground{0.11f, 0.13f, 0.18f, 1};
inline constexpr Engine::Color kPanel{0.2f, 0.23f, 0.3f, 1};
inline constexpr Engine::Color kButton{0.25f, 0.45f, 0.85f, 1};
inline constexpr Engine::Color kToggleOff{0.32f, 0.34f, 0.4f, 1};
inline constexpr Engine::Color kToggleOn{1.0f, 0.63f, 0.0f, 1};
inline constexpr Engine::Color kText{1, 1, 1, 1};
inline constexpr Engine::Color kShade{0, 0, 0, 0.6f};

// A child centred on its parent's centre with the offset and size.
Engine::Node* AddCentered(Engine::Node* parent, std::string name, Engine::Vector2 offset, Engine::Vector2 size);
// A child covering its parent.
Engine::Node* AddCover(Engine::Node* parent, std::string name);
// A child covering its parent with a canvas of its own sorting order and a raycaster: one screen.
Engine::UI::Canvas* AddScreenCanvas(Engine::Node* parent, std::string name, int sortingOrder);
// A plain-coloured image on the node; a raycast target when it should take taps.
Engine::UI::Image* AddImage(Engine::Node* node, Engine::Color color, bool raycastTarget);
// A label child covering the parent; never a raycast target.
Engine::UI::Text* AddLabel(Engine::Node* parent, std::string name, std::string text, float fontSize);

}  // namespace FenraStudio::FenraTrackingSystem::Sample::Prefab
