#include "game/ui/prefab/buttons.h"

#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/ui/prefab/graphics.h"
#include "game/ui/prefab/palette.h"

namespace Fenra::Prefab {

Engine::UI::Image* AddButtonFace(Engine::Node* node, Engine::Color color) {
  auto* face = node->AddComponent<Engine::UI::Image>();
  face->SetColor(color);
  face->SetSprite(kRoundedSprite);
  return face;
}

Engine::UI::Text* AddButtonCaption(UI::Base::Button* button, std::string caption, float fontSize) {
  UI::Base::Button::ButtonState look;
  look.state = Enums::UI::State::Active;
  look.text = AddLabelChild(button->GetNode(), "Label", std::move(caption), fontSize, kTextOnDark);
  Engine::UI::Text* label = look.text.Get();
  button->SetStates({look});
  return label;
}

}  // namespace Fenra::Prefab
