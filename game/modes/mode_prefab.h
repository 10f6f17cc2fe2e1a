#pragma once

#include "engine/node.h"
#include "game/data/enums.h"

#include <functional>
#include <string>

namespace Fenra::GameMode {

class GameMode;
class InitialCanvas;
class PlayCanvas;
class SuccessCanvas;
class FailCanvas;

// Adds a mode's screen component to the given node "Screen" (which covers its canvas), builds what
// the screen shows under it and returns the screen; null when it cannot.
template <class Screen>
using ScreenBuilder = std::function<Screen*(Engine::Node* screen)>;

// Adds a mode's controller to the mode's node and returns it.
using ControllerFactory = std::function<GameMode*(Engine::Node* modeNode)>;

// The factory of a controller type.
template <class Controller>
ControllerFactory ControllerOf() {
  return [](Engine::Node* modeNode) -> GameMode* { return modeNode->AddComponent<Controller>(); };
}

// What a mode brings to the generic frame: its node's name, its mode, its controller and its
// screens. The play screen is required; the others get the plain base screen when left empty.
struct ModeDefinition {
  std::string nodeName;
  ::Enums::GameMode::GameMode gameMode = ::Enums::GameMode::GameMode::Main;
  ControllerFactory controller;
  ScreenBuilder<InitialCanvas> initial;
  ScreenBuilder<PlayCanvas> play;
  ScreenBuilder<SuccessCanvas> success;
  ScreenBuilder<FailCanvas> fail;
};

// The entry and play canvases draw at this sorting order, the result canvases above them.
inline constexpr int kScreenSortingOrder = 10;
inline constexpr int kResultSortingOrder = 20;

// What the frame made; all null when it could not be built.
struct ModeFrame {
  // "<nodeName>", covering the parent, with the controller.
  Engine::Node* root = nullptr;
  GameMode* controller = nullptr;
  // The four canvases, in this order under the root, each holding its screen node "Screen".
  Engine::Node* initialCanvas = nullptr;
  Engine::Node* playCanvas = nullptr;
  Engine::Node* successCanvas = nullptr;
  Engine::Node* failCanvas = nullptr;
  InitialCanvas* initial = nullptr;
  PlayCanvas* play = nullptr;
  SuccessCanvas* success = nullptr;
  FailCanvas* fail = nullptr;
};

// Builds a mode under the parent (the modes' node): the node "<nodeName>" covering it, holding the
// controller (its gameMode set) and four inactive full-screen canvases, each with an overriding
// sorting order and a raycaster, and one screen node "Screen" covering it:
//   "InitialCanvas"  (kScreenSortingOrder) the entry screen;
//   "PlayCanvas"     (kScreenSortingOrder) the play screen;
//   "SuccessCanvas"  (kResultSortingOrder) the result screen;
//   "FailCanvas"     (kResultSortingOrder) the fail screen.
// The controller refers to the four screens and each screen to its canvas. Nothing (logged)
// without a parent, a controller factory or a play builder, or when a builder gives no screen
// (the half-built tree is then destroyed).
ModeFrame BuildModeFrame(Engine::Node* parent, const ModeDefinition& definition);

}  // namespace Fenra::GameMode
