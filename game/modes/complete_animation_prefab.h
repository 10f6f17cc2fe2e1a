#pragma once

#include <string_view>

namespace Engine {
class Host;
class Node;
}  // namespace Engine

namespace Fenra::GameMode {

class CompleteAnimation;

// Builds the level-end reaction popup under the parent, covering it (1080 by 1920): a fading panel
// holding the character element (a 560 by 560 picture that pops in and shrinks away) above a
// speech bubble with the line; both hidden. Loads the lines and pictures from the table asset
// (absence is logged, and the popup then has no lines). Null (logged) without a parent.
CompleteAnimation* BuildCompleteAnimation(Engine::Node* parent, std::string_view tablePath = "tables/reactions.json");
// The popup on a top-level canvas of its own, "CompleteAnimationCanvas", drawn over the modes'
// screens (sorting order 80).
CompleteAnimation* BuildCompleteAnimationCanvas(Engine::Host& host);

}  // namespace Fenra::GameMode
