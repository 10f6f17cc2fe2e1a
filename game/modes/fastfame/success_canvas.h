#pragma once

#include "engine/object.h"
#include "engine/task.h"
#include "game/modes/success_canvas.h"

#include <optional>
#include <string_view>

namespace Fenra::GameMode {
class SuccessPopularityModule;
}

namespace Fenra::GameMode::FastFame {

// The result screen of a FastFame run, won (its "Point" stat above 0) or lost ("Point" 0). Once
// shown it runs its sequence by itself: the streak level settles (one up for a win, back to 0 for
// a loss), the level-end reaction plays (WIN, or MULTIPLE_STREAK when the continue offer showed
// during the run, else LOOSE), the points count up into the popularity total, they are credited
// to the wallet, an interstitial shows when one is due, then onClickSubmit (back to the entry
// screen). A result whose sequence is cut short (the back key asks for the main menu, which hides
// the mode) still settles the streak and credits its points, each exactly once, and submits
// nothing.
class SuccessCanvas : public Fenra::GameMode::SuccessCanvas {
 public:
  // Scene reference (prefab set-up).
  Engine::WeakRef<Fenra::GameMode::SuccessPopularityModule> popularityModule;

  // The points panel reset and the sliding sound, the base show waited for, then the banner.
  Engine::Task<void> StartShow() override;
  // The base completion, the streak settled, then the result sequence (RunPopularityResult) as
  // work of the show.
  void CompleteShow() override;
  void OnClickNext() override;
  void OnClickMainMenu() override;
  // Does nothing: the screen offers no rewarded claim.
  void OnClickRewardedClaim() {}

  // The count of the record's stat of that name; none without a record or such a stat.
  std::optional<int> StatCount(std::string_view statName) const;
  // The run's points: its "Point" count, 0 without one.
  int Points() const;
  // Whether the continue offer showed during the run: its "ShowContinue" count is 1.
  bool ShowedContinue() const;
};

}  // namespace Fenra::GameMode::FastFame
