#pragma once

namespace Engine {
class Node;
}
namespace Fenra::UI {
class UIElement;
}

namespace Fenra {

class DailyChallenge;
class GameModeButtonAnimations;
class Leaderboard;
class Shop;
class TapMenu;

// The pages the tab bar switches between, left to right.
struct TapMenuPages {
  UI::UIElement* home = nullptr;
  Leaderboard* leaderboard = nullptr;
  DailyChallenge* dailyChallenge = nullptr;
  Shop* shop = nullptr;
  GameModeButtonAnimations* idle = nullptr;
};

// Builds the tab bar "TabBar" along the bottom of the menu's canvas: the tabs "HomeTab",
// "LeaderboardTab", "DailyChallengeTab" and "ShopTab", home selected. Nothing (logged) without a
// canvas.
TapMenu* BuildTapMenu(Engine::Node* canvas, const TapMenuPages& pages);

// Builds the daily-challenge page "DailyChallengePage" under the menu's canvas, hidden: its header
// and its content, which slides in and out on either side.
DailyChallenge* BuildDailyChallengePage(Engine::Node* canvas);

}  // namespace Fenra
