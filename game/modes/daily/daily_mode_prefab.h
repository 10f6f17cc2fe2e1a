#pragma once

#include "game/modes/mode_prefab.h"

namespace Engine {
class Node;
}

namespace Fenra::GameMode::DailyChallenge {

class LevelDataGroup;
class PlayCanvas;
class FailCanvas;

// What BuildDailyMode made.
struct DailyModeParts {
  Fenra::GameMode::ModeFrame frame;
  PlayCanvas* play = nullptr;
  FailCanvas* fail = nullptr;
};

// The DailyChallenge mode in the generic frame, node "DailyChallengeGameMode" with its controller:
// the entry screen (a backdrop and its back button "BackButton", nothing else: the days are picked
// on the calendar), the play screen (its back button and the "COMPLETE" button "CompleteButton" that
// finishes the day, FakeSuccess), the result screen (title, "NextButton", "MainMenuButton",
// "SubmitButton") and the fail screen (the centred "DemoText" and "RestartButton",
// "MainMenuButton", "OkButton"). Nothing (logged) without a parent.
DailyModeParts BuildDailyMode(Engine::Node* modesNode);

// Adds the DailyChallenge progress list (mode DailyChallenge, group "") on a new child
// "DailyChallengeLevelDataGroup" of the data store's node. Null (logged) without a node.
LevelDataGroup* AddDailyLevelDataGroup(Engine::Node* databaseNode);

}  // namespace Fenra::GameMode::DailyChallenge
