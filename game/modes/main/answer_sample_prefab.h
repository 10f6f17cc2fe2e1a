#pragma once

#include <string>

namespace Engine {
class Node;
}

namespace Fenra::GameMode::Main {

class AnswerSample;

// Builds one answer card under the parent (880 by 120, centred on the parent; the play screen
// stacks the cards): the highlight frame with a looping pulse, the hidden face showing the rank,
// and the three reveal faces (result with rate, result, result with rate), each a card that flips
// in and out on its horizontal scale. Null (logged) without a parent.
AnswerSample* BuildAnswerSample(Engine::Node* parent, std::string name = "AnswerSample");

}  // namespace Fenra::GameMode::Main
