#pragma once

#include "engine/math.h"

#include <string>

namespace Engine {
class Node;
namespace UI {
class Image;
class Text;
}  // namespace UI
}  // namespace Engine

// Labels and images.
namespace Fenra::Prefab {

// A white rounded face that buttons, plates and panels tint with their colours.
inline constexpr const char* kRoundedSprite = "sprites/ui/button_rounded.png";

// A label on the node that takes no hits and is never translated: names, and the texts the code
// fills later (counts, scores, words).
Engine::UI::Text* AddPlainLabel(Engine::Node* node, std::string text, float fontSize, Engine::Color color);
// A label on the node that takes no hits. A text with letters in it is kept in the selected
// language (the English text is its translation key); labels the code fills later start empty or
// with digits.
Engine::UI::Text* AddLabel(Engine::Node* node, std::string text, float fontSize, Engine::Color color);
// AddLabel on a new child `name` covering the parent.
Engine::UI::Text* AddLabelChild(Engine::Node* parent, std::string name, std::string text, float fontSize,
                                Engine::Color color);
// AddPlainLabel and AddLabel on a new child `name` centred on the parent with the offset and size.
Engine::UI::Text* AddPlainLabelAt(Engine::Node* parent, std::string name, Engine::Vector2 offset, Engine::Vector2 size,
                                  std::string text, float fontSize, Engine::Color color);
Engine::UI::Text* AddLabelAt(Engine::Node* parent, std::string name, Engine::Vector2 offset, Engine::Vector2 size,
                             std::string text, float fontSize, Engine::Color color);

// A child named `name`, centred on the parent with the offset and size, showing an image of the
// colour (and sprite, may be empty); it takes presses.
Engine::Node* AddImage(Engine::Node* parent, std::string name, Engine::Vector2 offset, Engine::Vector2 size,
                       Engine::Color color, std::string sprite = {});
// The same image taking no presses: a picture, not a control.
Engine::Node* AddPlainImage(Engine::Node* parent, std::string name, Engine::Vector2 offset, Engine::Vector2 size,
                            Engine::Color color, std::string sprite = {});
// A child named `name` covering the parent with an image of the colour (and sprite); it takes
// presses, so a cover under a popup catches every press around it.
Engine::Node* AddCoverImage(Engine::Node* parent, std::string name, Engine::Color color, std::string sprite = {});

}  // namespace Fenra::Prefab
