#pragma once

namespace Engine {
class Node;
}

namespace Fenra {

class RewardedCoinModule;

// Builds the shop-return offer under the parent: a top canvas "RewardedCoinModule" (above the
// shop popup) holding the (inactive) offer "Popup" with a dim and its panel "Popup/Panel": the
// title, a message, the coin icon with the amount "Popup/Panel/Coin/Count" (where the coins start
// their flight), the watch button "Popup/Panel/WatchButton" and the close button
// "Popup/Panel/CloseButton". The offer fades in and out, the panel also pops. Null (logged)
// without a parent.
RewardedCoinModule* BuildRewardedCoinModule(Engine::Node* parent);

}  // namespace Fenra
