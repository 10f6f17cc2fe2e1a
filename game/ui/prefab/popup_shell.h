#pragma once

#include "engine/math.h"

#include <string>

namespace Engine {
class Node;
namespace UI {
class Text;
}  // namespace UI
}  // namespace Engine
namespace Fenra::UI {
class UIElement;
namespace Base {
class Button;
}
}  // namespace Fenra::UI

// The shell the popups share: a top canvas holding an inactive popup element with a full-screen
// dim, a centred white panel and a title, and the texts and labelled buttons on the panel.
namespace Fenra::Prefab {

struct PopupShell {
  // The canvas node ("<name>"), with a canvas and a raycaster; the screen's component goes here.
  Engine::Node* root = nullptr;
  // The popup ("Popup"), with its own raycaster and the UIElement; active until the caller ends
  // the build with popup->SetActive(false).
  Engine::Node* popup = nullptr;
  UI::UIElement* element = nullptr;
  // "Popup/Panel", centred, and its title "Popup/Panel/Title".
  Engine::Node* panel = nullptr;
  Engine::UI::Text* title = nullptr;
};

// A text child of the panel at a position from the panel's top centre.
Engine::UI::Text* AddPanelText(Engine::Node* panel, const char* name, std::string text, float fontSize,
                               Engine::Color color, Engine::Vector2 fromTop, Engine::Vector2 size);
// A coloured button with a caption in "<name>/Label", positioned from the panel's bottom centre.
UI::Base::Button* AddPanelButton(Engine::Node* panel, const char* name, std::string caption, Engine::Color color,
                                 Engine::Vector2 fromBottom, Engine::Vector2 size = {360, 150});
// The canvas, popup, dim, panel and title under parent (which must not be null).
PopupShell BuildPopupShell(Engine::Node* parent, const char* name, int sortingOrder, std::string title,
                           Engine::Vector2 panelSize);

}  // namespace Fenra::Prefab
