#pragma once

#include "game/data/enums.h"

namespace Engine {
class Node;
}

namespace Fenra::GameMode {

class HintButton;

// Builds the booster button of the type under the parent (220 by 220, centred on the parent; the
// play screen lines the four up): the matching button class (Remove, Double points, Extra move,
// Fifty-fifty; the extra-move class for any other type), its icon, the owned-count badge (shown
// while some are owned), the coin price tag (shown while none is), and the Active, Passive and
// Hidden looks with a press pulse. The button starts Hidden. Null (logged) without a parent.
HintButton* BuildHintButton(Engine::Node* parent, ItemType type);

}  // namespace Fenra::GameMode
