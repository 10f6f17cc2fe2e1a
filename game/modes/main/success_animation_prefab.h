#pragma once

namespace Engine {
class Node;
}

namespace Fenra::GameMode::Main {

class SuccessAnimation;

// Builds the end banner of the Main play screen under the parent, covering it (1080 by 1920): the
// inactive node "SuccessAnimation" holding the banner "Banner" (a fading, popping panel with the
// label "Level Complete") and the confetti emitter "Confetti" over the upper half. Null (logged)
// without a parent.
SuccessAnimation* BuildSuccessAnimation(Engine::Node* parent);

}  // namespace Fenra::GameMode::Main
