#pragma once

#include "engine/math.h"

#include <string>

namespace Engine {
class Node;
namespace UI {
class RectTransform;
class Text;
}  // namespace UI
}  // namespace Engine
namespace Fenra::UI {
class UIElement;
namespace Base {
class Button;
}
}  // namespace Fenra::UI

// Building blocks shared by the popup prefabs of the menu screens: a top canvas holding an inactive
// popup element with a full-screen dim, a centred panel and a title, and labelled buttons.
namespace Fenra::ScreenPrefab {

inline constexpr Engine::Color kDim{0, 0, 0, 0.6f};
inline constexpr Engine::Color kPanel{1, 1, 1, 1};
inline constexpr Engine::Color kTitle{0.16f, 0.17f, 0.22f, 1};
inline constexpr Engine::Color kBody{0.30f, 0.31f, 0.36f, 1};
inline constexpr Engine::Color kPrimary{0.29f, 0.49f, 0.86f, 1};
inline constexpr Engine::Color kSecondary{0.55f, 0.57f, 0.62f, 1};
inline constexpr Engine::Color kLabel{1, 1, 1, 1};
// A white rounded face that buttons and panels tint with their colours.
inline constexpr const char* kRoundedSprite = "sprites/ui/button_rounded.png";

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

// Sets the node's rectangle to cover its parent.
Engine::UI::RectTransform* Stretch(Engine::Node* node);
// A label that takes no hits. A text with letters in it is kept in the selected language (the
// English text is its translation key); labels the code fills later start empty or with digits.
Engine::UI::Text* AddLabel(Engine::Node* node, std::string text, float fontSize, Engine::Color color);
// A text child of the panel at a position from the panel's top centre.
Engine::UI::Text* AddPanelText(Engine::Node* panel, const char* name, std::string text, float fontSize,
                               Engine::Color color, Engine::Vector2 fromTop, Engine::Vector2 size);
// A coloured button with a caption in "<name>/Label", positioned from the panel's bottom centre.
UI::Base::Button* AddPanelButton(Engine::Node* panel, const char* name, std::string caption, Engine::Color color,
                                 Engine::Vector2 fromBottom, Engine::Vector2 size = {360, 150});
// The canvas, popup, dim, panel and title under parent (which must not be null).
PopupShell BuildPopupShell(Engine::Node* parent, const char* name, int sortingOrder, std::string title,
                           Engine::Vector2 panelSize);

}  // namespace Fenra::ScreenPrefab
