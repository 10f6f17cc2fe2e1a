/*
 * Assembles a popup from the shared layout, graphics and button helpers, with colours from the
 * palette. BuildPopupShell creates the tree from the outside in, canvas, popup, dim, then panel
 * and title, and returns pointers to the parts that callers go on to fill or switch.
 */
#include "game/ui/prefab/popup_shell.h"

#include "engine/node.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/ui/base/button.h"
#include "game/ui/prefab/buttons.h"
#include "game/ui/prefab/graphics.h"
#include "game/ui/prefab/layout.h"
#include "game/ui/prefab/palette.h"
#include "game/ui/ui_element.h"

#include <utility>

namespace Fenra::Prefab {

Engine::UI::Text* AddPanelText(Engine::Node* panel, const char* name, std::string text, float fontSize,
                               Engine::Color color, Engine::Vector2 fromTop, Engine::Vector2 size) {
  Engine::Node* node = panel->AddChild(name);
  // The offset is measured from the panel's top centre, so texts lower on the panel need a
  // negative y, as the title's -60.
  Engine::UI::RectTransform::Of(node)->AnchorAt(Engine::UI::RectTransform::kTopCenter, fromTop, size);
  return AddLabel(node, std::move(text), fontSize, color);
}

UI::Base::Button* AddPanelButton(Engine::Node* panel, const char* name, std::string caption, Engine::Color color,
                                 Engine::Vector2 fromBottom, Engine::Vector2 size) {
  Engine::Node* node = panel->AddChild(name);
  Engine::UI::RectTransform::Of(node)->AnchorAt(Engine::UI::RectTransform::kBottomCenter, fromBottom, size);
  return MakeCaptionedButton(node, color, std::move(caption), 56);
}

PopupShell BuildPopupShell(Engine::Node* parent, const char* name, int sortingOrder, std::string title,
                           Engine::Vector2 panelSize) {
  PopupShell shell;
  // The layer canvas arrives already stretched, sorted and with a raycaster, so only the popup
  // below it needs setting up here.
  shell.root = AddLayerCanvas(parent, name, sortingOrder);

  shell.popup = shell.root->AddChild("Popup");
  Stretch(shell.popup);
  shell.popup->AddComponent<Engine::UI::GraphicRaycaster>();
  shell.element = shell.popup->AddComponent<UI::UIElement>();

  // Catches every press around the panel while the popup is open.
  AddCoverImage(shell.popup, "Dim", kPopupDim);

  shell.panel = shell.popup->AddChild("Panel");
  Centered(shell.panel, {0, 0}, panelSize);
  shell.panel->AddComponent<Engine::UI::Image>()->SetColor(kPanelWhite);
  // Taking 100 off the panel's width leaves the centred title a margin of 50 on each side: 800
  // wide on a panel of 900.
  shell.title =
      AddPanelText(shell.panel, "Title", std::move(title), 72, kTextOnLight, {0, -60}, {panelSize.x - 100, 160});
  return shell;
}

}  // namespace Fenra::Prefab
