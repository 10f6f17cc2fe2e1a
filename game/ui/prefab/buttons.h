#pragma once

#include "engine/math.h"
#include "engine/node.h"
#include "game/ui/base/button.h"

#include <string>
#include <utility>

namespace Engine::UI {
class Image;
class Text;
}  // namespace Engine::UI

// Buttons with a rounded coloured face and a caption.
namespace Fenra::Prefab {

// The rounded face of the colour on the node, the look of every plain button.
Engine::UI::Image* AddButtonFace(Engine::Node* node, Engine::Color color);
// The button's caption (light text) on a child "Label" covering the button's node, as the text of
// its single Active look.
Engine::UI::Text* AddButtonCaption(UI::Base::Button* button, std::string caption, float fontSize);

// The face, a button of type T and its caption on the node, in that order.
template <class T = UI::Base::Button>
T* MakeCaptionedButton(Engine::Node* node, Engine::Color face, std::string caption, float fontSize) {
  AddButtonFace(node, face);
  T* button = node->AddComponent<T>();
  AddButtonCaption(button, std::move(caption), fontSize);
  return button;
}

// Adds a Passive look to a captioned button: a pale shade over it, taking no presses. The button
// starts Passive.
void AddPassiveLook(UI::Base::Button* button);

}  // namespace Fenra::Prefab
