#pragma once

#include "engine/component.h"
#include "engine/object.h"
#include "game/data/enums.h"

#include <string>
#include <vector>

namespace Engine {
class Node;
namespace UI {
class Image;
class Text;
}  // namespace UI
}  // namespace Engine

namespace Fenra {

// One row of the leaderboard page: place (a medal for the first three), avatar, name, the league
// badge or the perfect-answer count, and the score on its backing.
class LeaderboardUserSample : public Engine::Component {
 public:
  // Prefab set-up.
  Engine::WeakRef<Engine::UI::Text> rankText;
  Engine::WeakRef<Engine::UI::Text> nameText;
  Engine::WeakRef<Engine::UI::Text> scoreText;
  Engine::WeakRef<Engine::UI::Image> avatarImage;
  // The league badge of the row's player.
  Engine::WeakRef<Engine::UI::Image> rankImage;
  Engine::WeakRef<Engine::UI::Image> background;
  Engine::WeakRef<Engine::UI::Image> scoreBG;
  // The medals of places 1, 2 and 3, in that order.
  std::vector<Engine::WeakRef<Engine::Node>> rankObjects;
  Engine::WeakRef<Engine::Node> pointIcon;
  Engine::WeakRef<Engine::UI::Text> perfectCountText;
  Engine::WeakRef<Engine::Node> perfectBG;

  // The perfectCount that shows no count.
  static constexpr int kNoPerfectCount = -1;

  // Fills the row. The name is shown as plain text (LeaderboardRules::RowName); the avatar names
  // the mini sprite of that number and rankID the mini badge. overrideBG gives the row the
  // background of backgroundTab, overrideScore the score backing of scoreTab; rows without them
  // keep the looks of the scene.
  void Initialize(int rank, const std::string& name, int score, int avatar, LeaderboardTab scoreTab,
                  LeaderboardTab backgroundTab, int rankID, bool showPointIcon = true, bool overrideBG = false,
                  bool overrideScore = false, int perfectCount = kNoPerfectCount);
};

}  // namespace Fenra
