#pragma once

#include "engine/math.h"

namespace Engine {
class Node;
}

namespace Fenra {

class ShopButton;

// A shop button "ShopButton" under the parent, centred on it with the offset: a small green
// rounded "+" face, the size of a coin counter's icon, to sit beside that counter. Null (logged)
// without a parent.
ShopButton* BuildShopButton(Engine::Node* parent, Engine::Vector2 offset, Engine::Vector2 size = {80, 80});

}  // namespace Fenra
