#pragma once

namespace Engine {
class Node;
}

namespace Fenra {

class HintBuyCanvas;

// Builds the hint purchase popup under the parent: a top canvas "HintBuyCanvas" holding the
// (inactive) popup with a dim, a panel, the hint's big picture, name and description, the ad option
// "Popup/Panel/RewardedBuyButton" (with the coins it would take, "RewardedPlus" and its coin), the
// single and ten-hint purchases ("Popup/Panel/Buy1Button", "Popup/Panel/Buy10Button"), each of the
// three with the hint's small picture, and a close button. Null (logged) without a parent.
HintBuyCanvas* BuildHintBuyCanvas(Engine::Node* parent);

}  // namespace Fenra
