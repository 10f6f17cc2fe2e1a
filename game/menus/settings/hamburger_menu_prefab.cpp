/*
 * Builds the settings drawer as a node tree under a given parent and wires it to one
 * HamburgerMenu. The root carries the menu component, while the drawer below it is the part that
 * is shown and hidden. Presses travel from a button through a weak reference to a handler of the
 * menu, which receives its three toggles and the drawer element through its fields. Child order
 * matters too, since the menu button has to lie beneath the drawer.
 */
#include "game/menus/settings/hamburger_menu_prefab.h"

#include "engine/node.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/menus/settings/hamburger_menu.h"
#include "game/menus/settings/settings_button_prefab.h"
#include "game/menus/settings/settings_switch_prefab.h"
#include "game/ui/base/button.h"
#include "game/ui/base/ui_state.h"
#include "game/ui/prefab/animations.h"
#include "game/ui/prefab/buttons.h"
#include "game/ui/prefab/graphics.h"
#include "game/ui/prefab/layout.h"
#include "game/ui/prefab/palette.h"
#include "game/ui/ui_element.h"
#include "game/util/guard.h"

#include <string>
#include <utility>

namespace Fenra {
namespace {

using Engine::UI::RectTransform;
using Handler = void (HamburgerMenu::*)();

// The listener keeps a weak reference and tests it at each press, so a press that comes after the
// menu is gone does nothing.
void Bind(UI::Base::Button* button, HamburgerMenu* menu, Handler handler) {
  const Engine::WeakRef<HamburgerMenu> target(menu);
  button->AddClickListener([target, handler] {
    if (HamburgerMenu* self = target.Get()) (self->*handler)();
  });
}

UI::Base::Button* AddDrawerToggle(Engine::Node* panel, const char* name, std::string caption, float y,
                                  HamburgerMenu* menu, Handler handler) {
  // Measured from the row's centre, the label spans -270 to 50 and the switch 70 to 270, which
  // fits the 560 wide row.
  Engine::Node* row = Prefab::AddCenteredNode(panel, name, {0, y}, {560, 120});
  Prefab::AddLabelAt(row, "Label", {-110, 0}, {320, 110}, std::move(caption), 48, Prefab::kTextOnLight);
  // Here Selected means on and Active means off, unlike the settings popup with its Active and
  // Passive, so code that sets these looks must use this pair.
  UI::Base::Button* toggle =
      Prefab::AddSwitch(row, "Toggle", {170, 0}, Enums::UI::State::Selected, Enums::UI::State::Active);
  Bind(toggle, menu, handler);
  return toggle;
}

UI::Base::Button* AddDrawerButton(Engine::Node* panel, const char* name, std::string caption, Engine::Color color,
                                  float y, HamburgerMenu* menu, Handler handler) {
  Engine::Node* node = Prefab::AddCenteredNode(panel, name, {0, y}, {480, 130});
  UI::Base::Button* button = Prefab::MakeCaptionedButton(node, color, std::move(caption), 52);
  Bind(button, menu, handler);
  return button;
}

}  // namespace

HamburgerMenuParts BuildHamburgerMenu(Engine::Node* parent) {
  // On failure the three pointers in the result are null, so a caller has to test them before use.
  if (parent == nullptr) return Guard::Fail("BuildHamburgerMenu", "the parent is missing", HamburgerMenuParts{});
  HamburgerMenuParts parts;
  Engine::Node* root = parent->AddChild("HamburgerMenu");
  Prefab::Stretch(root);

  // The drawer first, so that the menu's component finds it when it is enabled.
  Engine::Node* drawer = root->AddChild("Drawer");
  Prefab::Stretch(drawer);
  parts.drawer = drawer->AddComponent<UI::UIElement>();
  Prefab::AddSlideAnimations(drawer, parts.drawer, -1);
  Engine::Node* dim = Prefab::AddCoverImage(drawer, "Dim", Prefab::kPopupDim);
  Engine::Node* panel = drawer->AddChild("Panel");
  RectTransform::Of(panel)->AnchorAt(RectTransform::kMiddleLeft, {320, 0}, {640, 1920});
  panel->AddComponent<Engine::UI::Image>()->SetColor(Prefab::kPanelWhite);
  Prefab::AddLabelAt(panel, "Title", {0, 760}, {560, 120}, "Settings", 64, Prefab::kTextOnLight);

  // The component sits on the root rather than on the drawer, so switching the drawer off does not
  // switch the menu off with it.
  auto* menu = root->AddComponent<HamburgerMenu>();
  parts.menu = menu;
  menu->parentElement = parts.drawer;
  menu->musicButton = AddDrawerToggle(panel, "MusicRow", "Music", 500, menu, &HamburgerMenu::OnClickMusic);
  menu->sfxButton = AddDrawerToggle(panel, "SoundRow", "Sound Effects", 350, menu, &HamburgerMenu::OnClickSFX);
  menu->vibrationButton =
      AddDrawerToggle(panel, "VibrationRow", "Vibration", 200, menu, &HamburgerMenu::OnClickVibration);
  // The menu keeps no reference to these two buttons, so the returned pointers are dropped and the
  // listeners do the work.
  AddDrawerButton(panel, "HomeButton", "Home", Prefab::kPrimaryButton, -80, menu, &HamburgerMenu::OnClickHome);
  AddDrawerButton(panel, "CloseButton", "Close", Prefab::kSecondaryButton, -260, menu, &HamburgerMenu::OnClickHide);
  const Engine::WeakRef<HamburgerMenu> target(menu);
  dim->AddComponent<UI::Base::Button>()->AddClickListener([target] {
    if (HamburgerMenu* self = target.Get()) self->OnClickHide();
  });

  // The menu button stays under the drawer, which covers it while open.
  parts.menuButton = BuildBarsButton(root, "MenuButton", {-460, -60});
  Bind(parts.menuButton, menu, &HamburgerMenu::OnClickShow);
  // The button was added after the drawer and would otherwise be the later sibling, lying above
  // it.
  parts.menuButton->GetNode()->SetAsFirstSibling();
  drawer->SetActive(false);
  return parts;
}

}  // namespace Fenra
