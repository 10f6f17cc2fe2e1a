#pragma once

#include "game/modes/mode_prefab.h"
#include "game/modes/wheel/wheel_result.h"

#include <vector>

namespace Engine {
class Node;
}

namespace Fenra::GameMode::ZazirAvEzi {

class InitialCanvas;
class LevelDataGroup;
class LightAnimation;
class WheelModule;
struct WheelTable;

// What BuildWheelInitialCanvas made.
struct WheelInitialCanvasParts {
  InitialCanvas* canvas = nullptr;
  WheelModule* wheel = nullptr;
  LightAnimation* lights = nullptr;
  // "SpinButton", "BackButton", "Header" and "Wheel/WheelGroup".
  Engine::Node* spinButton = nullptr;
  Engine::Node* backButton = nullptr;
  Engine::Node* header = nullptr;
  Engine::Node* wheelGroup = nullptr;
};

// The wheel's entry screen on the node "Screen": the background, the header "Header" (title), the
// back button "BackButton" (the screen's back action), the wheel "Wheel" with its bulbs
// "Lights/Light<i>", the turning group "WheelGroup" holding one "Slice<Type>" per row of the table
// (icon and label, placed round the wheel at the row's angle), the shine "Shine", the pin "Pin" at
// the top, and the spin button "SpinButton" (OnClickSpin). Without a table (none given and the asset
// refused) the wheel has no slice and every spin gives its ticket back. Nothing (logged) without a
// node.
WheelInitialCanvasParts BuildWheelInitialCanvas(Engine::Node* screen, const WheelTable* table);

// The wheel mode in the generic frame, node "ZazirAvEziGameMode" with the wheel's controller, the
// entry screen of the wheel table asset and the given play, result and fail screens (the plain
// ones when left empty). Nothing (logged) without a parent or a play builder, or when a builder
// gives no screen.
Fenra::GameMode::ModeFrame BuildWheelModeFrame(Engine::Node* parent, ScreenBuilder<Fenra::GameMode::PlayCanvas> play,
                                               ScreenBuilder<Fenra::GameMode::SuccessCanvas> success,
                                               ScreenBuilder<Fenra::GameMode::FailCanvas> fail);

// The whole wheel mode under the modes' node: the wheel's entry screen, the question screen, its
// result screen and its fail screen. Nothing (logged) when the frame cannot be built.
Fenra::GameMode::ModeFrame BuildWheelMode(Engine::Node* modesNode);

// Adds the five category progress lists (mode ZazirAvEzi, group = category name) on new children
// "ZazirAvEzi<Category>LevelDataGroup" of the data store's node. Empty (logged) without a node.
std::vector<LevelDataGroup*> AddWheelLevelDataGroups(Engine::Node* databaseNode);

}  // namespace Fenra::GameMode::ZazirAvEzi
