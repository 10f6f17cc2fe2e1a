#pragma once

#include "engine/math.h"

namespace Engine {
class Node;
}
namespace Fenra::UI::Base {
class Button;
}

namespace Fenra {

// The button that opens the settings popup (SettingsCanvas::Instance(), looked up at the press):
// "SettingsButton" under the parent, placed from the parent's top centre with the offset, a
// rounded plate with three light bars. Null (logged) without a parent.
UI::Base::Button* BuildSettingsButton(Engine::Node* parent, Engine::Vector2 fromTop, Engine::Vector2 size = {110, 110});
// The same look without a press bound: a button "<name>" of three light bars on a rounded plate.
UI::Base::Button* BuildBarsButton(Engine::Node* parent, const char* name, Engine::Vector2 fromTop,
                                  Engine::Vector2 size = {110, 110});

}  // namespace Fenra
