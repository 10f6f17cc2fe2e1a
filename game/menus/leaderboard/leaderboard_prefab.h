#pragma once

namespace Engine {
class Node;
}

namespace Fenra {

class Leaderboard;

struct LeaderboardPageParts {
  Leaderboard* page = nullptr;
};

// Builds the leaderboard page "LeaderboardPage" under the parent (the main menu's canvas), hidden.
// Nothing (logged) without a parent.
LeaderboardPageParts BuildLeaderboardPage(Engine::Node* parent);

}  // namespace Fenra
