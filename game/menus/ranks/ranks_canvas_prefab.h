#pragma once

namespace Engine {
class Node;
}

namespace Fenra::UI::Modules::Ranks {

class RanksCanvas;
namespace Info {
class Info;
}

// What BuildRanksCanvas made.
struct RanksCanvasParts {
  RanksCanvas* popup = nullptr;
  Info::Info* info = nullptr;
};

// Builds the ranks popup under the parent: a top canvas "RanksCanvas" holding the (inactive) popup
// with a dim, a panel titled "Ranks", the current rank's name ("Popup/Panel/CurrentRank"), the
// level-up hint, a masked list "Popup/Panel/List" whose content holds one row "Rank<id>" per rank of
// the data store's table (rank 0 at the bottom, each row 400 high), a play button
// ("Popup/Panel/PlayButton") and a close button ("Popup/Panel/CloseButton"). Each row has its
// badge ("Badge"), name, bar ("Slider" with its "Handle"), target bubble ("TargetScorePopup"),
// rewards ("Rewards", claimed with "Rewards/ClaimButton") and bonus rewards ("BonusRewards",
// claimed with "BonusRewards/ClaimButton"). The info button ("Popup/Panel/InfoButton") opens the
// info panel ("Popup/Info", hidden), one bar per rank, closed by "Popup/Info/Panel/CloseButton".
// Empty parts (logged) without a parent.
RanksCanvasParts BuildRanksCanvas(Engine::Node* parent);

}  // namespace Fenra::UI::Modules::Ranks
