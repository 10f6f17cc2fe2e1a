#pragma once

#include <functional>

namespace Engine {
class Node;
}
namespace Fenra::GameMode {
class PlayCanvas;
class SuccessCanvas;
}  // namespace Fenra::GameMode

namespace Fenra::GameMode::Main {

class GameMode;
class LevelDataGroup;

// Adds the play (result) screen to the given node, which covers its parent canvas, builds whatever
// the screen shows under it and returns the screen; null when it cannot.
using PlayCanvasBuilder = std::function<Fenra::GameMode::PlayCanvas*(Engine::Node* screen)>;
using SuccessCanvasBuilder = std::function<Fenra::GameMode::SuccessCanvas*(Engine::Node* screen)>;

// Builds the Main mode under the parent: the node "MainGameMode" holding the controller (mode
// Main) and four full-screen canvases, each inactive and holding one screen node "Screen":
//   "InitialCanvas"  the entry step (never visible);
//   "PlayCanvas"     the screen buildPlayCanvas adds (required);
//   "SuccessCanvas"  the screen buildSuccessCanvas adds, the plain result screen without one;
//   "FailCanvas"     the placeholder fail screen with its centred label "DemoText".
// The controller refers to the four screens and each screen to its canvas. Null (logged) without
// a parent, without buildPlayCanvas, or when a builder gives no screen (the half-built tree is then destroyed).
GameMode* BuildMainMode(Engine::Node* parent, const PlayCanvasBuilder& buildPlayCanvas,
                        const SuccessCanvasBuilder& buildSuccessCanvas = {});

// Adds the Main progress list (mode Main, group "") on a new child "MainLevelDataGroup" of the data
// store's node. Null (logged) without a node.
LevelDataGroup* AddMainLevelDataGroup(Engine::Node* databaseNode);

}  // namespace Fenra::GameMode::Main
