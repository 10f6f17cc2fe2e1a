#pragma once

#include "engine/object.h"
#include "engine/task.h"
#include "game/modes/success_canvas.h"

#include <optional>
#include <string>

namespace Engine::UI {
class RectTransform;
class Text;
}  // namespace Engine::UI
namespace Fenra {
class PopularityBar;
class RateModule;
}  // namespace Fenra
namespace Fenra::UI::Base {
class Button;
}
namespace Fenra::UI::Animation {
class UIAnimation;
}

namespace Fenra::GameMode::Main {

class RewardModule;

// The Main level-end screen: after an interstitial (when the ad policy shows one) the popularity
// ring takes in the level's points, the coin reward, the question rating widget and the two claim
// buttons appear, and the rating prompt shows when its own rule says so. A claim grants coins as a
// pending wallet amount (the main menu delivers it) and leaves for the main menu: the free claim
// LevelEndFreeCoin, the rewarded claim LevelEndRewardedCoin after a rewarded ad, never both.
//
// The level's popularity is not granted here: the play screen adds it to the pending amount when
// the level succeeds, before this screen shows (see CompleteShow).
class SuccessCanvas : public Fenra::GameMode::SuccessCanvas {
 public:
  // Real milliseconds before the reward panel, and before the claim buttons.
  static constexpr double kRewardDelayMs = 350;
  static constexpr double kButtonsDelayMs = 500;

  // Scene references (prefab set-up).
  Engine::WeakRef<Fenra::PopularityBar> popularityBar;
  Engine::WeakRef<RewardModule> rewardModule;
  Engine::WeakRef<Fenra::RateModule> rateModule;
  Engine::WeakRef<Fenra::UI::Base::Button> claimButton;
  Engine::WeakRef<Fenra::UI::Base::Button> rewardedClaimButton;
  Engine::WeakRef<Fenra::UI::UIElement> claimButtonUIElement;
  Engine::WeakRef<Fenra::UI::UIElement> rewardedClaimButtonUIElement;
  Engine::WeakRef<Engine::UI::Text> baseRewardCountText;
  Engine::WeakRef<Engine::UI::Text> rewardedRewardCountText;
  Engine::WeakRef<Fenra::UI::Animation::UIAnimation> showCoinModuleAnimation;
  // Display only: the grade letter and the level's points are written here when the show completes.
  Engine::WeakRef<Engine::UI::Text> headerText;
  Engine::WeakRef<Engine::UI::Text> pointText;
  Engine::WeakRef<Engine::UI::RectTransform> claimParticleStartPosition;
  Engine::WeakRef<Engine::UI::RectTransform> rewardedClaimParticleStartPosition;

  // The interstitial (waited for while it shows), then the sliding sound, both buttons to Active
  // and the ring drawn for the popularity count, then the base show. The buttons stay unclickable
  // until the show has completed.
  Engine::Task<void> StartShow() override;
  // The base completion, then, running on as work of the show (ShowWork): the buttons clickable,
  // the finish-level event with the grade letter, the ring taking in the level's points, the button
  // labels, the reward panel, the rating widget, the two button panels and the rating prompt.
  // Nothing of it once the show's work has ended.
  void CompleteShow() override;

  // The free claim: LevelEndFreeCoin pending coins, then onClickSubmit. Logged and skipped while
  // another claim runs or after one has been granted.
  void OnClickSubmit() override;
  // The rewarded claim: a rewarded ad; when it rewards, LevelEndRewardedCoin pending coins and
  // onClickSubmit; otherwise nothing is granted and the buttons are clickable again. Logged and
  // skipped while another claim runs or after one has been granted.
  void OnClickRewardedClaim();

  // A claim is running or has been granted since the latest show started.
  bool ClaimStarted() const { return claimStarted_; }

  // The count of the named stat of levelData; none without a record or such a stat.
  std::optional<int> StatCount(const std::string& statName) const;

 private:
  Engine::Task<void> RunCompletedShow();
  Engine::Task<void> RunRewardedClaim();
  // Both claim buttons clickable or not.
  void SetButtonsClickable(bool clickable);
  // Marks a claim started; false (logged) when one already is.
  bool BeginClaim(const char* operation);
  void PlayCoinModuleAnimation();

  bool claimStarted_ = false;
};

}  // namespace Fenra::GameMode::Main
