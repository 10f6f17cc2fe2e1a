/*
 * Dresses a node as a button: a tinted rounded face, a caption child and, if wanted, a shade for
 * the passive state. The looks live in a list on the button. AddButtonCaption replaces that list
 * while AddPassiveLook extends it, so the caption has to come first.
 */
#include "game/ui/prefab/buttons.h"

#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/ui/prefab/graphics.h"
#include "game/ui/prefab/layout.h"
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

void AddPassiveLook(UI::Base::Button* button) {
  Engine::Node* shade = button->GetNode()->AddChild("Shade");
  Stretch(shade);
  auto* image = shade->AddComponent<Engine::UI::Image>();
  image->SetColor(kPassiveShade);
  image->SetSprite(kRoundedSprite);
  image->SetRaycastTarget(false);
  shade->SetActive(false);
  // Works on a copy of the looks and sets it back whole, which keeps the Active look with its
  // caption.
  std::vector<UI::Base::Button::ButtonState> looks = button->States();
  UI::Base::Button::ButtonState passive;
  passive.state = Enums::UI::State::Passive;
  // Listing the shade here ties it to the Passive look; the node itself starts inactive.
  passive.objects.emplace_back(shade);
  looks.push_back(passive);
  button->SetStates(std::move(looks));
  button->SetInitialState(Enums::UI::State::Passive);
}

}  // namespace Fenra::Prefab
