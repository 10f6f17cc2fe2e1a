/*
 * Builds popups out of nodes and components: a sorted canvas, a popup element inside it, a dim,
 * and a panel with its title. BuildPopupShell makes that tree and hands back pointers to its
 * parts; callers then fill the panel through AddPanelText and AddPanelButton. Both end in
 * AddLabel, which decides whether a text is translated.
 */
#include "game/ui/prefab/popup_prefab.h"

#include "engine/node.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/core/text_localizer.h"
#include "game/ui/base/button.h"
#include "game/ui/base/ui_state.h"
#include "game/ui/ui_element.h"

#include <algorithm>
#include <cctype>
#include <utility>

namespace Fenra::ScreenPrefab {

Engine::UI::RectTransform* Stretch(Engine::Node* node) {
  Engine::UI::RectTransform* rect = Engine::UI::RectTransform::Of(node);
  // Anchors on the parent's opposite corners with zero offset and zero size keep the rectangle
  // equal to the parent, whatever size the parent takes.
  rect->Set({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  return rect;
}

Engine::UI::Text* AddLabel(Engine::Node* node, std::string text, float fontSize, Engine::Color color) {
  // Has to be worked out before the text is moved into the component below. "Level 5" has letters
  // and gets a localizer; "250" or an empty text gets none. The unsigned char parameter matters,
  // since isalpha is undefined for negative char values.
  const bool words = std::any_of(text.begin(), text.end(), [](unsigned char c) { return std::isalpha(c) != 0; });
  auto* label = node->AddComponent<Engine::UI::Text>(std::move(text));
  label->SetFontSize(fontSize);
  label->SetColor(color);
  label->SetRaycastTarget(false);
  if (words) node->AddComponent<TextLocalizer>();
  return label;
}

Engine::UI::Text* AddPanelText(Engine::Node* panel, const char* name, std::string text, float fontSize,
                               Engine::Color color, Engine::Vector2 fromTop, Engine::Vector2 size) {
  Engine::Node* node = panel->AddChild(name);
  // Anchor and pivot both sit at the top centre, so fromTop places the text's top edge: a y of -60
  // starts it 60 units below the panel's top.
  Engine::UI::RectTransform::Of(node)->Set({0.5f, 1}, {0.5f, 1}, {0.5f, 1}, fromTop, size);
  return AddLabel(node, std::move(text), fontSize, color);
}

UI::Base::Button* AddPanelButton(Engine::Node* panel, const char* name, std::string caption, Engine::Color color,
                                 Engine::Vector2 fromBottom, Engine::Vector2 size) {
  Engine::Node* node = panel->AddChild(name);
  // The mirror of AddPanelText: the pivot is at the bottom centre, so a positive y lifts the
  // button's bottom edge above the panel's.
  Engine::UI::RectTransform::Of(node)->Set({0.5f, 0}, {0.5f, 0}, {0.5f, 0}, fromBottom, size);
  auto* face = node->AddComponent<Engine::UI::Image>();
  face->SetColor(color);
  face->SetSprite(kRoundedSprite);
  auto* button = node->AddComponent<UI::Base::Button>();
  Engine::Node* labelNode = node->AddChild("Label");
  Stretch(labelNode);
  // The button gets a single look, for the Active state, which points at the caption's text
  // component.
  UI::Base::Button::ButtonState look;
  look.state = Enums::UI::State::Active;
  look.text = AddLabel(labelNode, std::move(caption), 56, kLabel);
  button->SetStates({look});
  return button;
}

PopupShell BuildPopupShell(Engine::Node* parent, const char* name, int sortingOrder, std::string title,
                           Engine::Vector2 panelSize) {
  PopupShell shell;
  shell.root = parent->AddChild(name);
  Stretch(shell.root);
  auto* canvas = shell.root->AddComponent<Engine::UI::Canvas>();
  canvas->SetSortingOrder(sortingOrder);
  canvas->SetOverrideSorting(true);
  shell.root->AddComponent<Engine::UI::GraphicRaycaster>();

  shell.popup = shell.root->AddChild("Popup");
  Stretch(shell.popup);
  shell.popup->AddComponent<Engine::UI::GraphicRaycaster>();
  shell.element = shell.popup->AddComponent<UI::UIElement>();

  // Catches every press around the panel while the popup is open.
  Engine::Node* dim = shell.popup->AddChild("Dim");
  Stretch(dim);
  dim->AddComponent<Engine::UI::Image>()->SetColor(kDim);

  shell.panel = shell.popup->AddChild("Panel");
  Engine::UI::RectTransform::Of(shell.panel)->Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, panelSize);
  shell.panel->AddComponent<Engine::UI::Image>()->SetColor(kPanel);
  // The title is 100 units narrower than the panel, which leaves 50 on each side when centred: a
  // panel 900 wide gets a title 800 wide. The panel must therefore be wider than 100.
  shell.title = AddPanelText(shell.panel, "Title", std::move(title), 72, kTitle, {0, -60}, {panelSize.x - 100, 160});
  return shell;
}

}  // namespace Fenra::ScreenPrefab
