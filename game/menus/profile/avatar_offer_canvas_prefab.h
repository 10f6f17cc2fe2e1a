#pragma once

namespace Engine {
class Node;
}

namespace Fenra {

class SpecialAvatarCanvas;

// Builds the special avatar offer under the parent: a top canvas "SpecialAvatarCanvas" holding
// the (inactive) popup with a dim, a panel, a title, the avatar picture on a glow ("Shine") with
// its star particles, the decline button ("Popup/Panel/NoThanksButton") and the rewarded claim
// button ("Popup/Panel/ClaimButton"). Null (logged) without a parent.
SpecialAvatarCanvas* BuildSpecialAvatarCanvas(Engine::Node* parent);

}  // namespace Fenra
