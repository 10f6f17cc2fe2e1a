#pragma once

#include "engine/component.h"
#include "engine/object.h"
#include "engine/task.h"
#include "engine/tween/tween.h"
#include "game/data/race/player.h"

#include <memory>
#include <string>
#include <vector>

namespace Engine {
class Node;
namespace UI {
class Image;
class Slider;
class Text;
}  // namespace UI
}  // namespace Engine
namespace Fenra::UI::Animation {
class UIAnimation;
}

namespace Fenra::UI::Modules {

// One row of the race page: a seat of the room with the participant's avatar, name, place,
// perfect-answer count and progress bar, and the coins and popularity points its place earns. An
// empty seat shows "?" and the first avatar.
//
// Names and avatars of other players come from the room as they sent them; a row shows the name
// as plain text, capped in length (RaceRules::PlainLabelText). The player's own row shows the
// locally saved name and avatar instead.
class RivaZezEruverezurPlayer : public Engine::Component {
 public:
  // Prefab set-up.
  Engine::WeakRef<Engine::UI::Image> avatar;
  Engine::WeakRef<Engine::UI::Text> nameText;
  Engine::WeakRef<Engine::UI::Text> rankText;
  Engine::WeakRef<Engine::UI::Text> perfectCountText;
  Engine::WeakRef<Engine::UI::Text> coinRewardText;
  Engine::WeakRef<Engine::UI::Text> popularityRewardText;
  Engine::WeakRef<Engine::UI::Slider> slider;
  Engine::WeakRef<Engine::Node> currentPlayerBG;
  Engine::WeakRef<Engine::Node> userBG;
  Engine::WeakRef<Engine::Node> perfectCountParent;
  // One badge per place, index 0 for first.
  std::vector<Engine::WeakRef<Engine::Node>> rankBadges;
  Engine::WeakRef<Fenra::UI::Animation::UIAnimation> showRewardsAnimation;

  // The participant shown (null for an empty seat) and the rewards of its place.
  std::shared_ptr<Player> player;
  int coinReward = 0;
  int popularityReward = 0;

  // Fills the row; completes at once. maxScore is the room's target, the end of the bar.
  Engine::Task<void> Initialize(std::shared_ptr<Player> participant, int coin, int popularity, int maxScore);
  // Moves the bar from the value it showed last to the participant's count (0.35 s, out-cubic).
  Engine::Task<void> PlayPointAnimation(bool withSound);
  // Reveals the reward labels when the place earns anything.
  Engine::Task<void> PlayRewardsAnimation();

  // Whether the row shows the player's own entry.
  bool IsOwnRow() const;

 protected:
  void OnDestroy() override;

 private:
  Engine::Tweening::Tween move_;
};

}  // namespace Fenra::UI::Modules
