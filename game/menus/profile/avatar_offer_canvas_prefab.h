#pragma once

namespace Engine {
class Node;
}

namespace Fenra {

class SpecialAvatarCanvas;

// Builds the hidden-avatar offer under the parent: a top canvas "SpecialAvatarCanvas" holding
// the (inactive) popup with a dim, a panel, a title, the avatar image and a close button
// ("Popup/Panel/CloseButton"). Null (logged) without a parent.
SpecialAvatarCanvas* BuildSpecialAvatarCanvas(Engine::Node* parent);

}  // namespace Fenra
