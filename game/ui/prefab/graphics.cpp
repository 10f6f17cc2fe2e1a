/*
 * Creates labels and images from a few small building blocks. The label functions all end in
 * AddPlainLabel, which sets size and colour and turns presses off; AddLabel adds translation on
 * top when the text has letters. The variants with a parent first make a child node, either
 * centred with an offset and size or stretched over the parent, and then put the graphic on it.
 */
#include "game/ui/prefab/graphics.h"

#include "engine/node.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/core/text_localizer.h"
#include "game/ui/prefab/layout.h"

#include <algorithm>
#include <cctype>
#include <utility>

namespace Fenra::Prefab {

Engine::UI::Text* AddPlainLabel(Engine::Node* node, std::string text, float fontSize, Engine::Color color) {
  auto* label = node->AddComponent<Engine::UI::Text>(std::move(text));
  label->SetFontSize(fontSize);
  label->SetColor(color);
  label->SetRaycastTarget(false);
  return label;
}

Engine::UI::Text* AddLabel(Engine::Node* node, std::string text, float fontSize, Engine::Color color) {
  // Has to be worked out before the text is moved away in the next statement. "Level 3" counts as
  // words, "12/30" does not. The lambda takes an unsigned char because std::isalpha is undefined
  // for negative values other than EOF.
  const bool words = std::any_of(text.begin(), text.end(), [](unsigned char c) { return std::isalpha(c) != 0; });
  Engine::UI::Text* label = AddPlainLabel(node, std::move(text), fontSize, color);
  // Decided once, from the starting text: a label that begins empty gets no localizer, even if
  // words are put into it later.
  if (words) node->AddComponent<TextLocalizer>();
  return label;
}

Engine::UI::Text* AddLabelChild(Engine::Node* parent, std::string name, std::string text, float fontSize,
                                Engine::Color color) {
  Engine::Node* node = parent->AddChild(std::move(name));
  // Stretched, so the label's area follows the parent and needs no size of its own.
  Stretch(node);
  return AddLabel(node, std::move(text), fontSize, color);
}

Engine::UI::Text* AddPlainLabelAt(Engine::Node* parent, std::string name, Engine::Vector2 offset, Engine::Vector2 size,
                                  std::string text, float fontSize, Engine::Color color) {
  Engine::Node* node = AddCenteredNode(parent, std::move(name), offset, size);
  return AddPlainLabel(node, std::move(text), fontSize, color);
}

Engine::UI::Text* AddLabelAt(Engine::Node* parent, std::string name, Engine::Vector2 offset, Engine::Vector2 size,
                             std::string text, float fontSize, Engine::Color color) {
  Engine::Node* node = AddCenteredNode(parent, std::move(name), offset, size);
  return AddLabel(node, std::move(text), fontSize, color);
}

Engine::Node* AddImage(Engine::Node* parent, std::string name, Engine::Vector2 offset, Engine::Vector2 size,
                       Engine::Color color, std::string sprite) {
  Engine::Node* node = AddCenteredNode(parent, std::move(name), offset, size);
  node->AddComponent<Engine::UI::Image>(std::move(sprite))->SetColor(color);
  return node;
}

Engine::Node* AddPlainImage(Engine::Node* parent, std::string name, Engine::Vector2 offset, Engine::Vector2 size,
                            Engine::Color color, std::string sprite) {
  Engine::Node* node = AddImage(parent, std::move(name), offset, size, color, std::move(sprite));
  // AddImage has just put the Image on this node, so the lookup finds it.
  node->GetComponent<Engine::UI::Image>()->SetRaycastTarget(false);
  return node;
}

Engine::Node* AddCoverImage(Engine::Node* parent, std::string name, Engine::Color color, std::string sprite) {
  Engine::Node* node = parent->AddChild(std::move(name));
  Stretch(node);
  // The raycast setting is left untouched here, unlike in AddPlainImage, because a cover is meant
  // to catch presses.
  node->AddComponent<Engine::UI::Image>(std::move(sprite))->SetColor(color);
  return node;
}

}  // namespace Fenra::Prefab
