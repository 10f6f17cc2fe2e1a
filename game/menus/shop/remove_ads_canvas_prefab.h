#pragma once

namespace Engine {
class Node;
}

namespace Fenra {

class RemoveAdsCanvas;

// Builds the remove-ads offer under the parent: a top canvas "RemoveAdsCanvas" holding the
// (inactive) popup with a dim, a panel, a title, a message and a close button
// ("Popup/Panel/CloseButton"). Null (logged) without a parent.
RemoveAdsCanvas* BuildRemoveAdsCanvas(Engine::Node* parent);

}  // namespace Fenra
