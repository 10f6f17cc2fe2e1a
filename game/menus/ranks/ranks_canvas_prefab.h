#pragma once

namespace Engine {
class Node;
}

namespace Fenra::UI::Modules::Ranks {

class RanksCanvas;

// Builds the ranks popup under the parent: a top canvas "RanksCanvas" holding the (inactive) popup
// with a dim, a panel titled "Ranks", the current rank's name ("Popup/Panel/CurrentRank"), the
// level-up hint, a masked list "Popup/Panel/List" whose content holds one row "Rank<id>" per rank of
// the data store's table (rank 0 at the bottom, each row 400 high), a play button
// ("Popup/Panel/PlayButton") and a close button ("Popup/Panel/CloseButton"). Each row has its
// badge ("Badge"), name, bar ("Slider" with its "Handle"), target bubble ("TargetScorePopup"),
// rewards ("Rewards", claimed with "Rewards/ClaimButton") and bonus rewards ("BonusRewards",
// claimed with "BonusRewards/ClaimButton"). Null (logged) without a parent.
RanksCanvas* BuildRanksCanvas(Engine::Node* parent);

}  // namespace Fenra::UI::Modules::Ranks
