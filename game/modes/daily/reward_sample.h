#pragma once

#include "engine/component.h"
#include "engine/object.h"
#include "game/ui/animation/ui_animation.h"

#include <functional>
#include <string>

namespace Engine {
class Node;
namespace UI {
class Text;
}
}  // namespace Engine

namespace Fenra::GameMode::DailyChallenge {

// One entry of the calendar's reward strip: the day of the month, the reward's count and item
// name, and one of three looks: taken (completed look), not yet reachable (locked look, for a
// Locked or Closed day) or ready to claim (open look, for a Completed day whose reward is not
// taken; its animation plays). Today's Open day with its reward not taken shows none of them.
class RewardSample : public Engine::Component {
 public:
  std::function<void(const std::string&)> onClick;
  // Scene data.
  Engine::WeakRef<Engine::UI::Text> rewardNameText;
  Engine::WeakRef<Engine::UI::Text> countText;
  Engine::WeakRef<Engine::UI::Text> dayIndexText;
  Engine::WeakRef<Engine::Node> onOpenObjects;
  Engine::WeakRef<Engine::Node> onCompletedObjects;
  Engine::WeakRef<Engine::Node> onLockedObjects;
  Engine::WeakRef<Fenra::UI::Animation::UIAnimation> onOpenAnimation;
  std::string levelID;

  // Fills the entry from the day's record and its first reward and sets the looks (see the class
  // comment); plays onOpenAnimation when the open look is active in the hierarchy. Without the
  // record or a reward the entry is logged and left showing no look.
  void Init(const std::string& dayLevelID);
  // The entry's tap: raises onClick with the levelID while the open look is active.
  void OnClick();
};

}  // namespace Fenra::GameMode::DailyChallenge
