#pragma once

namespace Engine {
class Node;
}

namespace Fenra {

class QuitGameCanvas;

// Builds the quit prompt under the parent: a top canvas "QuitGameCanvas" holding the (inactive)
// popup element with a full-screen dim, a centred panel, a title and the quit and cancel buttons
// ("Popup/Panel/QuitButton", "Popup/Panel/CancelButton"), wired to the canvas. Null (logged)
// without a parent.
QuitGameCanvas* BuildQuitGameCanvas(Engine::Node* parent);

}  // namespace Fenra
