#pragma once

namespace Engine {
class Node;
}

namespace Fenra {

class PopularityBar;

// One badge per rank of the shipped rank table.
inline constexpr int kPopularityRankBadgeCount = 9;

// Builds the popularity ring "PopularityBar" on a new child of the screen, centred at the offset
// (620 by 620): the ring's back and its fill "BarFill", the turning "BarParent" that carries the
// avatar "PlayerAvatar" (with its shake) at the top of the ring, the rank-change effect
// "RankChange" (a pulse of the avatar, started by an animation group that does not play by
// itself), and `badgeCount` badges "RankBadge<i>" around the ring, badge i where the avatar
// stands when the ring has filled i rank segments. Each badge has its icon "Icon" (hidden until
// the ring draws it), its lowest score "Point" and its reached mark "Completed" (hidden).
// Null (logged) without a screen node.
PopularityBar* BuildPopularityBar(Engine::Node* screen, float offsetY, int badgeCount = kPopularityRankBadgeCount);

}  // namespace Fenra
