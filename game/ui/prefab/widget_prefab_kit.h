#pragma once

#include "engine/math.h"
#include "engine/tween/ease.h"
#include "game/ui/animation/ui_animation.h"

#include <string>

namespace Engine {
class Node;
namespace UI {
class Image;
class RectTransform;
class Text;
}  // namespace UI
}  // namespace Engine

namespace Fenra::UI {
class UIElement;
}

// Small building blocks shared by the prefab builders of the play-screen widgets (portrait layout
// on the 1080 by 1920 reference canvas).
namespace Fenra::GameMode::Main::WidgetPrefabKit {

// A child covering its parent.
Engine::UI::RectTransform* Stretch(Engine::Node* node);
// A child centred on its parent's centre with the given offset and size.
Engine::UI::RectTransform* Centered(Engine::Node* node, Engine::Vector2 offset, Engine::Vector2 size);
// A child named `name` with an image of the colour (and sprite, may be empty).
Engine::Node* AddImage(Engine::Node* parent, std::string name, Engine::Vector2 offset, Engine::Vector2 size,
                       Engine::Color color, std::string sprite = {});
// A label on a child covering the parent; never a raycast target. Kept in the selected language
// as ScreenPrefab::AddLabel keeps it.
Engine::UI::Text* AddLabel(Engine::Node* parent, std::string name, std::string text, float fontSize,
                           Engine::Color color);
// A node whose UIElement shows with a fade in and a pop from `fromScale`, and hides with a fade out;
// the animations live on the element's own node (a canvas group is added for the fades).
Fenra::UI::UIElement* MakeFadingElement(Engine::Node* node, float seconds = 0.2f, float fromScale = 0.9f);
// Gives an element on the node those looks: a fade in with a pop from `fromScale`, a fade out, and
// a forced show that puts back full opacity.
void AddFadeAnimations(Engine::Node* node, Fenra::UI::UIElement* element, float seconds = 0.2f,
                       float fromScale = 0.9f);
// A scale animation on the node from `from` to `to`, `seconds` long.
Fenra::UI::Animation::UIAnimation* AddScaleAnimation(Engine::Node* node, Engine::Vector3 from, Engine::Vector3 to,
                                                     float seconds,
                                                     Engine::Tweening::Ease ease = Engine::Tweening::Ease::OutSine);
// A scale animation that goes out and back: from 1 to `peak` and back to 1, `seconds` in all.
Fenra::UI::Animation::UIAnimation* AddPulseAnimation(Engine::Node* node, float peak, float seconds);

}  // namespace Fenra::GameMode::Main::WidgetPrefabKit
