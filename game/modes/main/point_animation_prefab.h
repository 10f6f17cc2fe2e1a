#pragma once

namespace Engine {
class Node;
}

namespace Fenra::GameMode::Main {

class DoublePointModule;
class PointAnimation;

// Builds the flying points under the parent, covering it (the play screen, 1080 by 1920): the point
// label as a fading element, the gained-points target under the score at the top centre, the
// start and target of lost points just below and at the score, the particles at the targets. The
// play screen may point the targets elsewhere. Null (logged) without a parent.
PointAnimation* BuildPointAnimation(Engine::Node* parent, DoublePointModule* doublePointModule);

}  // namespace Fenra::GameMode::Main
