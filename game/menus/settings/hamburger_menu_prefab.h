#pragma once

namespace Engine {
class Node;
}
namespace Fenra::UI {
class UIElement;
namespace Base {
class Button;
}
}  // namespace Fenra::UI

namespace Fenra {

class HamburgerMenu;

// The parts of the settings drawer.
struct HamburgerMenuParts {
  HamburgerMenu* menu = nullptr;
  // The menu button that opens the drawer.
  UI::Base::Button* menuButton = nullptr;
  // The drawer itself ("Drawer"), closed at every enabling.
  UI::UIElement* drawer = nullptr;
};

// Builds the settings drawer "HamburgerMenu" under the parent (covering it): the menu button
// "MenuButton" in the top left corner (three light bars), and the drawer "Drawer" sliding in from
// the left with a dim "Drawer/Dim" that closes it, and on its panel "Drawer/Panel" the switches
// "MusicRow/Toggle", "SoundRow/Toggle" and "VibrationRow/Toggle" (Selected on, Active off), the
// "HomeButton" and the "CloseButton". The caller binds onClickHome. Empty (logged) without a
// parent.
HamburgerMenuParts BuildHamburgerMenu(Engine::Node* parent);

}  // namespace Fenra
