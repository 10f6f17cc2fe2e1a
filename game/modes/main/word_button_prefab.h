#pragma once

#include <string>

namespace Engine {
class Node;
}

namespace Fenra::GameMode::Main {

class WordButton;

// Builds one word button under the parent (a 320 by 130 pill, centred on the parent; the play
// screen places it): a transparent hit area carrying the WordButton, the five looks (normal, good,
// perfect, wrong, used) as fading elements, the word label, and scale animations for the press,
// the show (pop in) and the hide (shrink away). The button starts Hidden and shrunk to nothing.
// Null (logged) without a parent.
WordButton* BuildWordButton(Engine::Node* parent, std::string name = "WordButton");

}  // namespace Fenra::GameMode::Main
