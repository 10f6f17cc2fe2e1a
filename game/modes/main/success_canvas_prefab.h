#pragma once

namespace Engine {
class Node;
}

namespace Fenra::GameMode::Main {

class SuccessCanvas;

// Builds the Main level-end screen on the given screen node, which covers its canvas (portrait
// 1080 by 1920), and returns the screen component added to it. From top to bottom: the grade letter
// "Grade" and the points "Points", the popularity ring "PopularityBar" (fill, turning avatar, rank badges),
// the coin panel "RewardModule" with its count, the rating widget "RateModule" (like, dislike and
// their answers), the rewarded claim button "RewardedClaimButton" and the free claim button
// "ClaimButton", each with its label. The reward panel, the rating widget and both button panels
// start hidden; the buttons start unclickable and call the screen's claims. Null (logged) without
// a node.
SuccessCanvas* BuildMainSuccessCanvas(Engine::Node* parent);

}  // namespace Fenra::GameMode::Main
