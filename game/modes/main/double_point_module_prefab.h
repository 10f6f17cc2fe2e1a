#pragma once

#include <string>

namespace Engine {
class Node;
}

namespace Fenra::GameMode::Main {

class DoublePointModule;

// Builds the double-point counter under the parent (a 360 by 80 strip centred on the parent): the
// counter panel with a bolt icon and `marks` marks in a row (all fading elements, hidden), and the
// mark that flies off when a use is spent, outside the panel so it still flies when the panel
// hides. Null (logged) without a parent.
DoublePointModule* BuildDoublePointModule(Engine::Node* parent, int marks = 5, std::string name = "DoublePointModule");

}  // namespace Fenra::GameMode::Main
