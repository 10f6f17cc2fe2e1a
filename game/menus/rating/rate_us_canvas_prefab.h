#pragma once

namespace Engine {
class Node;
}

namespace Fenra {

class RateUsCanvas;

// Builds the rating prompt under the parent: a top canvas "RateUsCanvas" holding the (inactive)
// popup with a dim, a panel, a title, five stars ("Popup/Panel/Stars/Star<N>" with their filled
// look "Fill") and the hidden "later" button ("Popup/Panel/LaterButton"). Null (logged)
// without a parent.
RateUsCanvas* BuildRateUsCanvas(Engine::Node* parent);

}  // namespace Fenra
