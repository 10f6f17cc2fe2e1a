#pragma once

namespace Engine {
class Node;
}

namespace Fenra::GameMode {

class SuccessPopularityModule;

// The points panel "PopularityModule" of a result screen, 900 by 420, centred on the parent: the
// popularity icon and total under a glow with stars, the "You earned" caption with the "+points"
// plate, and the "No points this time" caption. The captions start hidden. Null (logged)
// without a parent.
SuccessPopularityModule* BuildSuccessPopularityModule(Engine::Node* parent);

}  // namespace Fenra::GameMode
