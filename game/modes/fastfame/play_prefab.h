#pragma once

#include "game/modes/fastfame/level_resource.h"

namespace Engine {
class Node;
}

namespace Fenra::GameMode::FastFame {

class PlayCanvas;

// The run screen's counts: the word buttons of a step, and the answer rows and result marks of a
// level (one per step). Content with more steps, or with a step of more or fewer words than
// buttons, does not fit the screen.
inline constexpr int kWordButtons = kWordButtonCount;
inline constexpr int kAnswerRows = kAnswerRowCount;

// Adds the run screen to the given "Screen" node (1080 by 1920) and builds it under it, usable as
// the FastFame mode's play builder: the quit button and the multiplier label at the top, the
// question panel, a row of kAnswerRows result marks, kAnswerRows answer rows, the kWordButtons
// word buttons in two rows, and on top the continue offer ("ContinuePanel") and the quit
// confirmation ("QuitPanel"), both inactive, each with its draining streak bar. Null (logged)
// without a node.
PlayCanvas* BuildFastFamePlayCanvas(Engine::Node* screen);

}  // namespace Fenra::GameMode::FastFame
