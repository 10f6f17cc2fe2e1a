#pragma once

#include "game/data/enums.h"

#include <vector>

namespace Engine {
class Node;
}

namespace Fenra::GameMode::Main {

class PlayCanvas;

// What the Main play screen's builder made: the screen and the parts other builders raise or
// point at (the tutorial raises the cards, the word buttons and the booster bar).
struct MainPlayCanvasParts {
  PlayCanvas* canvas = nullptr;
  // "AnswerSamples", the stack of answer cards.
  Engine::Node* answerSamples = nullptr;
  // "WordButtons", the two columns of word buttons.
  Engine::Node* wordButtons = nullptr;
  // "HintsGroup", the booster bar.
  Engine::Node* hintsGroup = nullptr;
};

// The booster buttons' on-screen order: the table "tables/boosters.json" ({"boosters": [{"type": n,
// ...}, ...]}) when it can be read, else Remove, Double points, Extra move, Fifty-fifty.
std::vector<ItemType> BoosterOrder();

// Builds the Main play screen on the parent (the screen node, 1080 by 1920), usable as the Main
// mode's play builder: the score label at the top with the popularity counter at its left and the
// double-point counter and mark below, the question panel with its four frames and the three
// result banners, a row of 6 result bubbles, 6 answer cards stacked below it, 8 word buttons in
// two columns, the booster panel at the bottom with one button per booster in BoosterOrder, and
// on top the black input mask, the double-points flash, the race cue, the extra-move flight and
// the flying points. The end animation (showEndAnimation) and the race hook are left to the
// caller. No screen (logged) without a parent.
MainPlayCanvasParts BuildMainPlayCanvas(Engine::Node* parent);

}  // namespace Fenra::GameMode::Main
