#pragma once

#include "game/modes/mode_prefab.h"

#include <vector>

namespace Engine {
class Node;
}
namespace Fenra::GameMode {
class FailCanvas;
class PlayCanvas;
class SuccessCanvas;
}  // namespace Fenra::GameMode

namespace Fenra::GameMode::FastFame {

class FailCanvas;
class InitialCanvas;
class LevelBar;
class LevelDataGroup;
class StepSample;
class SuccessCanvas;

// What BuildFastFameInitialCanvas made.
struct FastFameInitialCanvasParts {
  InitialCanvas* canvas = nullptr;
  LevelBar* levelBar = nullptr;
  // "LevelBar/Step1" ... "LevelBar/Step5", in streak order.
  std::vector<StepSample*> markers;
  Engine::Node* playButton = nullptr;
  Engine::Node* backButton = nullptr;
};

// The entry screen on the screen node, laid out on the 1080 by 1920 portrait canvas: the title,
// the banner "Banner" (a skeletal graphic with the skins "EN", "FR", "ES", "TR"), the streak bar
// "LevelBar" (a slider from 0 to 1 with the markers "Step1" to "Step5", each with its number, its
// current and its reached look), the multiplier label "Multiplier/CountText", the play button
// "PlayButton" (bound to OnClickPlay) and the back button "BackButton" (bound to OnClickBack).
// Nothing (logged) without a screen node.
FastFameInitialCanvasParts BuildFastFameInitialCanvas(Engine::Node* screen);

// The result screen on the screen node: the title "Fast Fame" over the level-end background and
// the points panel "PopularityModuleSlot/PopularityModule" (SuccessPopularityModule). Null
// (logged) without a screen node.
SuccessCanvas* BuildFastFameSuccessCanvas(Engine::Node* screen);

// The placeholder fail screen with its centred label "DemoText". Null (logged) without a node.
FailCanvas* BuildFastFameFailCanvas(Engine::Node* screen);

// The FastFame mode in the generic frame, node "FastFameGameMode" with the FastFame controller:
// the entry screen, the given play, result and fail screens (the plain result screen and the
// placeholder fail screen when left empty). Nothing (logged) without a parent or a play builder,
// or when a builder gives no screen.
Fenra::GameMode::ModeFrame BuildFastFameModeFrame(Engine::Node* parent,
                                                  ScreenBuilder<Fenra::GameMode::PlayCanvas> play,
                                                  ScreenBuilder<Fenra::GameMode::SuccessCanvas> success = {},
                                                  ScreenBuilder<Fenra::GameMode::FailCanvas> fail = {});

// The whole FastFame mode under the modes' node: the entry screen with the streak bar, the run
// screen, the FastFame result screen and the placeholder fail screen. Nothing (logged) when the frame
// cannot be built.
Fenra::GameMode::ModeFrame BuildFastFameMode(Engine::Node* modesNode);

// Adds the FastFame progress list (mode FastFame, group "") on a new child
// "FastFameLevelDataGroup" of the data store's node. Null (logged) without a node.
LevelDataGroup* AddFastFameLevelDataGroup(Engine::Node* databaseNode);

}  // namespace Fenra::GameMode::FastFame
