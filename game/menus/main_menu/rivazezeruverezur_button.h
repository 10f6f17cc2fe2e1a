#pragma once

#include "engine/component.h"
#include "engine/event.h"
#include "engine/object.h"
#include "engine/task.h"
#include "game/data/enums.h"

#include <string>
#include <vector>

namespace Engine {
class Node;
namespace UI {
class Text;
}  // namespace UI
}  // namespace Engine
namespace Fenra::UI::Animation {
class UIAnimation;
}
namespace Fenra::UI::Animation::AnimationGroup {
class AnimationGroup;
}
namespace Fenra::UI::Modules {
struct RoomData;
}

namespace Fenra {

// The entry to the race on the main menu's home page. Shown only while the race event runs (the
// remote switch rfpActive and the window rfpStartTime to rfpEndTime, in local time) and the next
// Main level has reached the saved RfpLevel; it then tells the player's race at a glance: "Join"
// without a room or while the room is READY, the time left and the place while it is PLAYING,
// "COMPLETE" and the place once the result waits to be claimed (WAIT_CLAIM). A tap opens the race
// screen, tells the race's level, or shows the connection-failed notice. The race module refreshes
// it every second (UpdateContent) and shows it again when its screen closes (Show); while enabled,
// the button also writes its texts again on every language change.
class RivaZezEruverezurButton final : public Engine::Component {
 public:
  // The places of a race room, each with its badge.
  static constexpr int kPlaces = 5;

  // Prefab set-up.
  Engine::WeakRef<UI::Animation::UIAnimation> onClickAnimation;
  Engine::WeakRef<Engine::UI::Text> rankText;
  Engine::WeakRef<Engine::UI::Text> timerText;
  Engine::WeakRef<UI::Animation::AnimationGroup::AnimationGroup> loopAnimations;
  Engine::WeakRef<UI::Animation::UIAnimation> levelRequirementAnimation;
  Engine::WeakRef<Engine::UI::Text> levelRequirementText;
  Engine::WeakRef<UI::Animation::UIAnimation> completedAnimation;
  Engine::WeakRef<UI::Animation::UIAnimation> showAnimation;
  Engine::WeakRef<UI::Animation::UIAnimation> readyAnimation;
  // Holds the place label and the badges; active only while the player is in a race.
  Engine::WeakRef<Engine::Node> rankParent;
  // One badge per place (index 0 for first place): only the player's place shows.
  std::vector<Engine::WeakRef<Engine::Node>> placeBadges;

  // The race module's current room, or null (no module, or no room yet).
  static const UI::Modules::RoomData* RoomData();
  // The state the button tells: READY unless the room has a key other than empty or "new" and a
  // parsed value; then the value's status.
  static ::RoomStatus StatusOf(const UI::Modules::RoomData* room);
  // rfpActive is not 0 and the local time lies in the event window (both ends included); false
  // without remote configuration.
  static bool EventRunning();
  // The device is reachable and the game-server client is active.
  static bool Online();

  // Hides the button outside the event window or below the saved RfpLevel. Otherwise, unless it is
  // shown already, brings it in: zero scale, active, UpdateContent, the show animation,
  // UpdateContent again; then, when the race screen has not been opened since the last race
  // ended and the player has no room yet (key "new"), opens the race screen (OnClick) by itself.
  Engine::Task<void> Show();
  // Nothing on an inactive button. Writes the texts of the state (the time left until the room's
  // end while PLAYING, from `room`; the place from the module's room), shows the place's badge,
  // waits three frames and for the show animation to end, then, only at or above the remote
  // rfpLevel while online, switches the animations to the state's.
  Engine::Task<void> UpdateContent(const UI::Modules::RoomData* room);
  // The tap: the click animation, then online the race screen (below the remote rfpLevel: the
  // level requirement bubble "Available at Level *"), offline the connection-failed notice. A tap
  // while the previous one is still running is ignored.
  Engine::Task<void> OnClick();
  // Whether a tap is being handled.
  bool ClickRunning() const { return clickRunning_; }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  Engine::Task<void> RunClick();
  void ShowPlace(int rank);
  void SwitchAnimations(::RoomStatus status);

  bool clickRunning_ = false;
  Engine::Subscription languageChanged_;
};

}  // namespace Fenra
