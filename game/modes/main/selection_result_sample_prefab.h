#pragma once

#include <string>

namespace Engine {
class Node;
}

namespace Fenra::GameMode::Main {

class SelectionResultSample;

// Builds one result bubble under the parent (a 76 by 76 slot, centred on the parent): an empty
// slot with the good, perfect and wrong marks on top, all off. Null (logged) without a parent.
SelectionResultSample* BuildSelectionResultSample(Engine::Node* parent, std::string name = "SelectionResultSample");

}  // namespace Fenra::GameMode::Main
