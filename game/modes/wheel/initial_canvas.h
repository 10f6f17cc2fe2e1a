#pragma once

#include "engine/object.h"
#include "engine/task.h"
#include "game/data/enums.h"
#include "game/modes/initial_canvas.h"
#include "game/modes/wheel/wheel_element.h"

#include <functional>
#include <string>

namespace Fenra::UI {
class UIElement;
}

namespace Fenra::GameMode::ZazirAvEzi {

class WheelModule;

// The wheel's entry screen: the wheel, its header and the spin button. A spin costs one ticket, or
// nothing while the free-ticket period runs; the landed slice pays on this screen (free-ticket
// period, coins, popularity) or starts the category's next question.
//
// The screen's back action stays on the back-key stack while a question plays (back then leaves
// the mode). While a spin runs (playingAnimation) back is ignored. A spin belongs to the showing it
// started in: once the mode has left the entry screen (another state, another game state, the
// screen hidden), what the spin has landed on no longer flies or starts a question; its prize is
// credited at once instead, and a category's ticket is given back.
class InitialCanvas : public Fenra::GameMode::InitialCanvas {
 public:
  // How long a free-ticket slice lets the wheel spin for nothing.
  static constexpr double kFreeTicketMinutes = 30;
  // Each flown icon of a coin or popularity payout carries this much.
  static constexpr int kAmountPerIcon = 5;

  // Scene data.
  Engine::WeakRef<Fenra::UI::UIElement> spinButton;
  // Hidden while the wheel turns, shown again before a prize flies.
  Engine::WeakRef<Fenra::UI::UIElement> headerElement;
  Engine::WeakRef<WheelModule> wheelModule;
  // From a tap on spin until its outcome has been handled; taps and back are ignored meanwhile.
  bool playingAnimation = false;

  // The header on, the spin button forced hidden, the base show started, the sliding sound, the
  // spin button shown, the wheel initialized; completes at once.
  Engine::Task<void> StartShow() override;
  // The back action pushed (once), the banner asked for, then the base completion.
  void CompleteShow() override;
  // The spin button hidden (not waited for), then the base hide.
  Engine::Task<void> StartHide() override;
  // Ignored while a spin runs. Otherwise the banner hidden, onClickBack, and the back action off
  // the stack.
  void OnClickBack() override;

  // The spin button's target; see the class comment. Without a ticket or a free-ticket period, the
  // shop opens on its ticket tab and nothing is charged.
  void OnClickSpin();
  // The prizes: header shown, the icons flown from the slice, then the spin button shown.
  // Ticket: one icon, then the free-ticket period runs from now for 30 minutes (a later end is
  // replaced). Coin / Popularity: count / 5 icons, each landing adds 5.
  Engine::Task<void> ClaimTicket(WheelElement slice);
  Engine::Task<void> ClaimCoin(WheelElement slice);
  Engine::Task<void> ClaimPopularity(WheelElement slice);
  // The category's next record to onSelectLevel. False (logged) when the mode is not on its entry
  // screen or there is no record to play.
  bool StartLevel(const std::string& groupID);

  // The icons a payout of count flies (count / 5, none below 5).
  static int IconCount(int count) { return count > 0 ? count / kAmountPerIcon : 0; }
  // The tour after the given one: 0 after the last.
  static int NextTour(int tour);

 private:
  static Engine::Task<void> SpinSequence(Engine::WeakRef<InitialCanvas> self);
  // Header shown, icons of the item flown from the slice (onLanded per icon), the free-ticket period
  // started on a ticket slice, then the spin button shown. Credited at once (Credit) when nothing
  // can fly or the showing is over.
  Engine::Task<void> Claim(WheelElement slice, ItemType item, int icons, std::function<void()> onLanded);
  static std::function<void()> AddPerIcon(ItemType item);
  // The mode is on this entry screen and the work of the showing goes on.
  bool StillShown(const Work& work) const;
  // The prize of a paying slice, at once and without icons.
  static void Credit(const WheelElement& slice);
  static void StartFreeTicketPeriod();
  void ShowSpinControls();
};

}  // namespace Fenra::GameMode::ZazirAvEzi
