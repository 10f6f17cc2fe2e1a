#pragma once

namespace Engine {
class Node;
}

namespace Fenra {

class LoadingCanvas;

// Builds the loading overlay under the parent: a top canvas "LoadingCanvas" holding the
// (inactive) overlay element "Popup" with a full-screen dim and the text "Loading". Null (logged)
// without a parent.
LoadingCanvas* BuildLoadingCanvas(Engine::Node* parent);

}  // namespace Fenra
