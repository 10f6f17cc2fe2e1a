#pragma once

#include "game/modes/main/play_canvas_prefab.h"
#include "game/modes/mode_prefab.h"

namespace Engine {
class Node;
}
namespace Fenra::GameMode::Main {

class LevelDataGroup;
class SuccessAnimation;

// The Main mode in the generic frame, node "MainGameMode" with the Main controller: the entry
// step (never visible), the given play and result screens (the plain result screen without one)
// and the placeholder fail screen with its centred label "DemoText". Nothing (logged) without a
// parent or a play builder, or when a builder gives no screen.
Fenra::GameMode::ModeFrame BuildMainModeFrame(Engine::Node* parent, ScreenBuilder<Fenra::GameMode::PlayCanvas> play,
                                              ScreenBuilder<Fenra::GameMode::SuccessCanvas> success = {});

// What BuildMainMode made.
struct MainModeParts {
  Fenra::GameMode::ModeFrame frame;
  MainPlayCanvasParts play;
  // The end banner on the play screen, played with the level's grade.
  SuccessAnimation* endBanner = nullptr;
};

// The whole Main mode under the modes' node: the frame with the Main play screen and, over it,
// the end banner "SuccessAnimation" that the play screen plays with the grade at the level's end,
// and the Main level-end screen. The cards, the word buttons and the booster bar are marked as the
// tutorial parts AnswerSamples, WordButtons and HintsGroup. Nothing (logged) when the frame cannot
// be built.
MainModeParts BuildMainMode(Engine::Node* modesNode);

// Adds the Main progress list (mode Main, group "") on a new child "MainLevelDataGroup" of the data
// store's node. Null (logged) without a node.
LevelDataGroup* AddMainLevelDataGroup(Engine::Node* databaseNode);

}  // namespace Fenra::GameMode::Main
