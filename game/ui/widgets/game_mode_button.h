#pragma once

#include "engine/event.h"
#include "engine/object.h"
#include "engine/task.h"
#include "game/data/classes.h"
#include "game/data/enums.h"
#include "game/ui/animation/ui_animation.h"
#include "game/ui/base/button.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine::UI {
class Text;
}
namespace Fenra::UI::Animation::AnimationGroup {
class AnimationGroup;
}

namespace Fenra {

// A main-menu mode button. The Main button is always open and shows the next Main level as its
// caption; FastFame and ZazirAvEzi stay Passive (locked) until the next Main level reaches their
// unlock level from remote configuration, and open once with an unlock animation, saved under
// "gamemode_open_" + the mode's name. A press on an open mode asks the game to enter it, unless a
// network requirement blocks it; a press on a locked one tells its unlock level.
class GameModeButton : public UI::Base::Button {
 public:
  // The saved preference of a mode's unlock: "gamemode_open_" followed by the mode's name.
  static constexpr std::string_view kOpenPrefPrefix = "gamemode_open_";
  static std::string OpenPrefKey(::Enums::GameMode::GameMode mode);

  // The mode entered (prefab set-up).
  ::Enums::GameMode::GameMode gameMode = ::Enums::GameMode::GameMode::Main;
  // Only NetworkConnection entries are tested here.
  std::vector<Classes::GameModeRequirement> requirements;
  // Played together when a locked button is pressed.
  UI::Animation::UIAnimationList requirementAnimations;
  // Tells a locked mode's unlock level.
  Engine::WeakRef<Engine::UI::Text> requirementText;
  Engine::WeakRef<UI::Animation::AnimationGroup::AnimationGroup> idleAnimation;
  Engine::WeakRef<UI::Animation::AnimationGroup::AnimationGroup> unlockAnimation;
  // Played together on every enabling of an open mode.
  UI::Animation::UIAnimationList colorizeAnimations;
  // From a PlayActiveAnimation that found the mode not yet open until its unlock has finished;
  // the idle animation waits while it is set.
  bool playingActiveAnimation = false;

  // Set by the scene: the connection-failed notice (shown without waiting), the hide of the
  // "first_play" tutorial step before Main starts, and whether the scene holds a mode at all.
  // Without the last one every mode counts as present.
  std::function<void()> showConnectionFailed;
  std::function<void()> hideFirstPlayTutorial;
  std::function<bool(::Enums::GameMode::GameMode)> modeInScene;

  // Yields four frames, then: Main takes its caption (and follows the language while enabled);
  // an open FastFame or ZazirAvEzi plays its colours; a locked one becomes Passive.
  Engine::Task<void> Initialize();
  // The Active look's caption: the translation of "Level", a blank and the next Main level's
  // number (levelIndex + 1).
  void UpdateLevelText();
  // Plays the idle animation when Active and not unlocking; completes when it ends.
  Engine::Task<void> PlayIdleAnimation();
  Engine::Task<void> StopIdleAnimation();
  // The unlock of a mode that has reached its level and is not yet open: saves it open, turns
  // Active, plays the unlock sound, and after 500 ms the unlock animation, then waits 2000 ms.
  // Completes at once for Main and for a mode already open.
  Engine::Task<void> PlayActiveAnimation();

  // The next Main level's levelIndex (0 when there is no data store or no next level).
  static int NextMainLevelIndex();
  // The remote unlock level of FastFame and ZazirAvEzi; none for other modes.
  static std::optional<int> UnlockLevel(::Enums::GameMode::GameMode mode);
  // Whether the mode's unlock has been saved.
  static bool IsOpen(::Enums::GameMode::GameMode mode);
  // The translation of "Available at Level *" with every "*" replaced by the level: the text of a
  // level requirement (a locked mode's, the race's).
  static std::string LevelRequirementText(int level);

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnPointerDownHasActive() override;
  void OnPointerDownHasDisable() override;

 private:
  // Whether a requirement entry blocks the start: a NetworkConnection of count 1 without internet
  // while ForceToOnline is 1.
  static bool Blocks(const Classes::GameModeRequirement& requirement);
  void ShowConnectionFailed();

  Engine::Subscription languageChanged_;
};

}  // namespace Fenra
