#pragma once

namespace Engine {
class Node;
}

namespace Fenra {

class HintBuyCanvas;

// Builds the hint purchase popup under the parent: a top canvas "HintBuyCanvas" holding the
// (inactive) popup with a dim, a panel, the hint's icon, name and description, the single and
// ten-pack buy buttons ("Popup/Panel/Buy1Button", "Popup/Panel/Buy10Button") and a close button.
// Null (logged) without a parent.
HintBuyCanvas* BuildHintBuyCanvas(Engine::Node* parent);

}  // namespace Fenra
