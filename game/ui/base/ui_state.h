#pragma once

#include "game/data/enums.h"

namespace Fenra::Enums::UI {

// The state of a button: Active 0, Selected 1, Passive 2, Dragging 3, Hidden 4. One enumeration
// for the whole game (the shared one in game/data/enums.h), named here where the UI code reads it.
using State = ::State;

}  // namespace Fenra::Enums::UI
