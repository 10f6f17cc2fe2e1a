#pragma once

namespace Engine {
class Node;
}

namespace Fenra::GameMode::Main {

class ExtraMoveHintAnimation;

// Builds the extra-move flight under the parent: the bubble (a fading element at the bar's
// centre, hidden) and the bar's grow and shrink animations, placed on `bar` (the booster panel
// the play screen passes; its own 1000 by 240 "Bar" node at the bottom of the parent when null).
// Null (logged) without a parent.
ExtraMoveHintAnimation* BuildExtraMoveHintAnimation(Engine::Node* parent, Engine::Node* bar = nullptr);

}  // namespace Fenra::GameMode::Main
