#pragma once

namespace Engine {
class Node;
}

namespace Fenra {

class ConnectionFailedCanvas;
class LoadingCanvas;
class QuitGameCanvas;

// The game-wide popups, in their order under the parent.
struct PopupParts {
  ConnectionFailedCanvas* connectionFailed = nullptr;
  LoadingCanvas* loading = nullptr;
  QuitGameCanvas* quitGame = nullptr;
};

// Builds the connection-failed notice "ConnectionFailedCanvas", the loading overlay
// "LoadingCanvas" and the quit prompt "QuitGameCanvas" under the parent, each hidden. Nothing
// (logged) without a parent.
PopupParts BuildPopups(Engine::Node* parent);

}  // namespace Fenra
