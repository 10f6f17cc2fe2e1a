#pragma once

#include "engine/object.h"
#include "engine/task.h"
#include "game/modes/success_canvas.h"

namespace Fenra::GameMode {
class SuccessPopularityModule;
}

namespace Fenra::GameMode::ZazirAvEzi {

// The result screen of a category question. Once shown it runs its sequence by itself: the
// winning (points above 0) or losing reaction, the count-up of the points into the popularity
// total, the points credited to the wallet, an interstitial when one is due, then onClickSubmit
// (back to the wheel). The next and main-menu buttons may leave earlier; the points of a result
// whose sequence is cut short are credited all the same, once.
class SuccessCanvas : public Fenra::GameMode::SuccessCanvas {
 public:
  // Scene reference (prefab set-up).
  Engine::WeakRef<Fenra::GameMode::SuccessPopularityModule> popularityModule;

  // The points panel reset, the sliding sound, the banner, then the base show, waited for.
  Engine::Task<void> StartShow() override;
  // The base completion, then the result sequence (RunPopularityResult) as work of the show.
  void CompleteShow() override;
  void OnClickNext() override;
  void OnClickMainMenu() override;
  // Does nothing: the screen offers no rewarded claim.
  void OnClickRewardedClaim() {}

  // The count of the record's "Point" stat; 0 without a record or such a stat.
  int Points() const;
};

}  // namespace Fenra::GameMode::ZazirAvEzi
