#pragma once

#include "engine/object.h"
#include "engine/task.h"
#include "game/data/classes.h"
#include "game/modes/initial_canvas.h"
#include "game/ui/animation/ui_animation.h"

#include <memory>

namespace Engine::UI {
class SkeletalGraphic;
}
namespace Fenra::UI {
class UIElement;
}

namespace Fenra::GameMode::FastFame {

class LevelBar;

// The FastFame entry screen: the streak bar walking to the saved streak level, the banner in the
// player's language and the play button, which spends a ticket (none while free-ticket time
// runs) and starts a run with the next playable level.
class InitialCanvas : public Fenra::GameMode::InitialCanvas {
 public:
  // Levels refused for their content that one play may skip before it gives up.
  static constexpr int kMaxRefusedLevels = 10;
  // How often the completed show looks whether the streak bar has finished, in real milliseconds.
  static constexpr double kBarPollMs = 1;

  // Scene data.
  Engine::WeakRef<LevelBar> levelBar;
  Engine::WeakRef<Fenra::UI::Animation::UIAnimation> multiplierAnimation;
  // The play button's element; its node carries the Button.
  Engine::WeakRef<Fenra::UI::UIElement> playButton;
  Engine::WeakRef<Engine::UI::SkeletalGraphic> bannerSkeleton;

  // Hides the play button at once, plays the sliding sound, starts the streak bar's walk and the
  // show sequence (not waited for by either), then dresses the banner in the selected language's
  // skin ("EN", "FR", "ES", "TR"; other languages keep the skin it wears). Completes when the show
  // sequence has.
  Engine::Task<void> StartShow() override;
  // Registers OnClickBack with the back key (once), makes the play button clickable, runs the base
  // completion, then, as work of this show: the multiplier animation (waited for), a wait until the
  // streak bar has finished (polled every kBarPollMs), the play button's show and the banner ad.
  void CompleteShow() override;

  // The play button. With more than 0 tickets, or while free-ticket time runs: one ticket is spent
  // unless free-ticket time runs, then Play(); when Play() finds no level to play, the spent
  // ticket is given back. Otherwise the shop opens on its ticket tab and nothing else changes. A
  // started run makes the button unclickable until the screen's next completed show, so a second
  // press cannot spend another ticket.
  void OnClickPlay();
  // Sends the play event, then hands the next playable level (NextPlayableLevel) on through
  // onSelectLevel (group ""). False, logged, when there is none.
  bool Play();
  // Nothing.
  void OnClickRewardedPlay() {}
  // The base (onClickBack), then the banner ad is hidden and the back-key action removed.
  void OnClickBack() override;

  // The banner skin of a language; empty for a language the banner has no skin for.
  static const char* BannerSkin(int language);

  // The data store's next FastFame level whose content fits the run screen
  // (LevelResource::FromResource). A level whose content is refused is logged, and its record is
  // stored Locked so that it is never served again; the next one is tried, at most
  // kMaxRefusedLevels times. Null, logged, without a data store or resource manager, without a
  // record, when the level has no content at all (nothing is skipped then) or when every try was
  // refused.
  static std::shared_ptr<Fenra::Classes::LevelData> NextPlayableLevel();

 private:
  Engine::Task<void> FinishShow(Work work);
  void SetPlayButtonClickable(bool clickable) const;
};

}  // namespace Fenra::GameMode::FastFame
