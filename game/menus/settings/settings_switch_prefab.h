#pragma once

#include "engine/math.h"
#include "game/ui/base/ui_state.h"

namespace Engine {
class Node;
}
namespace Fenra::UI::Base {
class Button;
}

namespace Fenra::Prefab {

// An on/off switch "<name>" centred on the parent with the offset: a button with two looks, "On"
// (a green track, the knob right) for the state onState and "Off" (a grey track, the knob left)
// for offState. It starts in onState.
UI::Base::Button* AddSwitch(Engine::Node* parent, const char* name, Engine::Vector2 offset, Enums::UI::State onState,
                            Enums::UI::State offState);

}  // namespace Fenra::Prefab
