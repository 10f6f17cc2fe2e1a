#pragma once

#include "engine/component.h"
#include "engine/event.h"
#include "engine/object.h"
#include "engine/task.h"
#include "game/data/enums.h"

namespace Engine::UI {
class Image;
class Slider;
class Text;
}  // namespace Engine::UI
namespace Fenra::UI::Animation {
class UIAnimation;
}

namespace Fenra {

// The rank bar of the main menu's header: the name of the popularity rank, its badge and the next
// rank's badge, a bar of the progress inside the rank and "points/max". It counts up from the
// total it counted to last time (saved, so a count also picks up after a restart) to the wallet's
// PopularityPoint count in steps of 5, one step every 5 ms, with a sound at each rank's lowest
// score it steps on, and pulses while a rank reward waits to be claimed. A tap opens the ranks
// popup.
//
// Two counts may run at once (the popularity changed during a count): each steps its own value,
// both draw, and the one that ends last saves its end.
class RankModule final : public Engine::Component {
 public:
  // The wait between being enabled and the first count, in real milliseconds.
  static constexpr double kEnableDelayMs = 100;
  // The count's step in popularity points and the wait after each step, in real milliseconds.
  static constexpr int kStep = 5;
  static constexpr double kStepDelayMs = 5;

  // Prefab set-up.
  Engine::WeakRef<Engine::UI::Slider> slider;
  Engine::WeakRef<Engine::UI::Text> pointText;
  Engine::WeakRef<Engine::UI::Image> badgeIcon;
  Engine::WeakRef<Engine::UI::Image> nextBadgeIcon;
  Engine::WeakRef<Engine::UI::Text> rankNameText;
  // Runs (looping) while a rank reward can be claimed.
  Engine::WeakRef<UI::Animation::UIAnimation> hasRewardAnimation;

  // The saved total read at the start of the latest count (or by UpdateRankNameText).
  int lastPopularityPoint = 0;
  // True while a count runs.
  bool playingAnimation = false;

  // A change of the PopularityPoint count starts another count; other items are ignored.
  void OnWalletChanged(ItemType type);
  // The count from the saved total to the current one. While the widget is enabled it afterwards
  // follows the rank table (the reward pulse) and the language (the rank's name). Each step draws
  // the rank holding its value: name, bar, "value/maxScore", both badges; a step on a rank's
  // minScore that is not the count's end plays SFX_UI_Ranking_RewardsActivated. When the steps
  // stop short of the total (it is not a multiple of 5 away, or it is below the saved total), the
  // total is drawn last, without a sound, so the bar never shows less or more than the player
  // has. Then the total is saved under "lastPopularityPointRanksModule" and the reward pulse
  // updated.
  Engine::Task<void> PlayAnimation();
  // Reads the saved total into lastPopularityPoint and writes the translated name of its rank.
  void UpdateRankNameText();
  // Plays the reward pulse while the data store has a rank reward waiting, stops it otherwise.
  void PlayHaveRewardAnimation();
  // Hides the tutorial step "earn_popularity" and opens the ranks popup (neither waited for).
  void OnClick();

  // The value the widget drew last; -1 before its first step.
  int ShownPoint() const { return shownPoint_; }
  // How many counts are running.
  int RunningCounts() const { return runningCounts_; }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  Engine::Task<void> StartAfterDelay(int enabling);
  // Draws the rank holding the point, with the boundary sound when boundarySound is set and the
  // point is the rank's minScore; false (logged) without a data store or a rank table.
  bool DrawStep(int point, bool boundarySound);
  void FollowRankAndLanguage();

  int shownPoint_ = -1;
  // The ranks whose badges the two images hold (-1: none drawn yet).
  int badgeShown_ = -1;
  int nextBadgeShown_ = -1;
  int runningCounts_ = 0;
  // Counts the enables, so that a wait whose widget was disabled meanwhile does nothing.
  int enables_ = 0;
  Engine::Subscription walletChanged_;
  Engine::Subscription languageChanged_;
  Engine::Subscription rankDataChanged_;
};

}  // namespace Fenra
