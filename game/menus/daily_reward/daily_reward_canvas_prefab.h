#pragma once

namespace Engine {
class Node;
}

namespace Fenra::UI::DailyReward {

class DailyRewardCanvas;

// Builds the daily reward popup under the parent: a top canvas "DailyRewardCanvas" holding the
// (inactive) popup "Popup" with a dim, its own coin counter "Popup/CoinCounter" (on a canvas that
// rises above the popup while coins fly) and a panel with the title, a hint to pick a card, the
// three cards "Popup/Panel/Card1" to "Card3" (each with its amount "Amount", a coin, a sparkle
// "Sparkle" and a face-down cover "Cover"), the claim panel "Popup/Panel/ClaimPanel" with
// "ClaimButton" and "RewardedClaimButton", and a close button "Popup/Panel/CloseButton". Null
// (logged) without a parent.
DailyRewardCanvas* BuildDailyRewardCanvas(Engine::Node* parent);

}  // namespace Fenra::UI::DailyReward
