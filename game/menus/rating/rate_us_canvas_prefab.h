#pragma once

namespace Engine {
class Node;
}

namespace Fenra {

class RateUsCanvas;

// Builds the rating prompt under the parent: a top canvas "RateUsCanvas" holding the (inactive)
// popup with a dim, a panel, a title, five pressable stars ("Popup/Panel/Stars/Star<N>" with their
// lit look "Fill") and the hidden "later" and submit buttons ("Popup/Panel/LaterButton",
// "Popup/Panel/SubmitButton"). Null (logged) without a parent.
RateUsCanvas* BuildRateUsCanvas(Engine::Node* parent);

}  // namespace Fenra
