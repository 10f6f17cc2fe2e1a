#pragma once

namespace Engine {
class Node;
}

namespace Fenra {

class ConnectionFailedCanvas;

// Builds the connection-failed notice under the parent: a top canvas "ConnectionFailedCanvas"
// holding the (inactive) popup with a dim, a panel, a title, a message and an "OK" button
// ("Popup/Panel/OkButton") that closes it. Null (logged) without a parent.
ConnectionFailedCanvas* BuildConnectionFailedCanvas(Engine::Node* parent);

}  // namespace Fenra
