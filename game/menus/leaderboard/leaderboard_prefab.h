#pragma once

#include <array>
#include <vector>

namespace Engine {
class Node;
}
namespace Fenra::UI {
class UIElement;
namespace Base {
class Button;
}
}  // namespace Fenra::UI

namespace Fenra {

class Leaderboard;
class LeaderboardTapMenu;
class LeaderboardUserSample;

struct LeaderboardPageParts {
  Leaderboard* page = nullptr;
  LeaderboardTapMenu* tapMenu = nullptr;
  // The tab buttons left to right: current, history, science, geography, movies, sports.
  std::array<UI::Base::Button*, 6> tabButtons{};
  // The rows, top to bottom, and the player's own row.
  std::vector<LeaderboardUserSample*> rows;
  LeaderboardUserSample* playerRow = nullptr;
  // The content both slides move ("Content"), the rows' container and the loading indicator.
  UI::UIElement* content = nullptr;
  UI::UIElement* samples = nullptr;
  UI::UIElement* loading = nullptr;
};

// The rows the page shows: what fits between the tab menu and the player's own row on the
// 1080 by 1920 screen, under the main menu's counters and above the tab bar.
inline constexpr int kLeaderboardRowCount = 8;

// Builds the leaderboard page "LeaderboardPage" under the parent (the main menu's canvas), hidden
// (its node inactive until Show): the header "Header" with the page title, and the content
// "Content" sliding in and out on either side, holding the tab menu "Tabs" (buttons "CurrentTab",
// "HistoryTab", "ScienceTab", "GeographyTab", "MoviesTab", "SportsTab"), the board title
// "SelectedGroup", the column captions, the rows "Samples/Row0".. with the loading indicator
// "Loading", and the player's own row "PlayerRow". Nothing (logged) without a parent.
LeaderboardPageParts BuildLeaderboardPage(Engine::Node* parent);

}  // namespace Fenra
