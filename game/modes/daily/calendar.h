#pragma once

#include "engine/component.h"
#include "engine/date_time.h"
#include "engine/object.h"
#include "engine/task.h"

#include <functional>
#include <string>
#include <vector>

namespace Engine::UI {
class Text;
}
namespace Fenra::UI::Base {
class Button;
}

namespace Fenra::GameMode::DailyChallenge {

class DayButton;
class Rewards;

// The DailyChallenge calendar: one month of days as buttons, filled in list order from the first
// button (no weekday offset), the year and the English month name, arrows to the neighbouring
// months that hold days, and the reward strip. A day's tap raises onStartLevel with its levelID;
// day and arrow taps are ignored while item icons fly (ItemParticleAnimationManager).
//
// It opens on the current month whenever it becomes active, collecting the active day buttons on
// its node and below it, in hierarchy order.
class Calendar : public Engine::Component {
 public:
  std::function<void(const std::string&)> onStartLevel;
  // Scene data.
  Engine::WeakRef<Rewards> rewards;
  Engine::WeakRef<Engine::UI::Text> monthText;
  Engine::WeakRef<Engine::UI::Text> yearText;
  Engine::WeakRef<Fenra::UI::Base::Button> previousButton;
  Engine::WeakRef<Fenra::UI::Base::Button> nextButton;
  std::vector<Engine::WeakRef<DayButton>> dayButtons;

  // The month shown (only its year and month count).
  Engine::DateTime Datetime() const { return datetime_; }
  // Shows the month of the date-time and redraws.
  void SetDatetime(Engine::DateTime datetime);

  // The arrows: one calendar month forward or back, then a redraw; ignored while item icons fly.
  void OnClickNextMonth();
  void OnClickPreviousMonth();
  // A day's tap: onStartLevel with the levelID; ignored while item icons fly.
  void OnClickDay(const std::string& levelID);

  // Writes the labels and starts the rebuild of the strip, the day buttons and the arrows, none of
  // them waited for.
  void Redraw();
  // The arrows: each Active one is set Hidden (the previous one not waited for, the next one
  // waited for), then each arrow whose neighbouring month holds days is set Active in the same
  // order.
  Engine::Task<void> UpdateArrows(Engine::DateTime shown);
  // Every day button Hidden (the first waited for last), then one button per day of the month, in
  // list order: Init, bound to OnClickDay, set Active.
  Engine::Task<void> UpdateDayButtons(Engine::DateTime shown);

 protected:
  void OnEnable() override;

 private:
  Engine::DateTime datetime_;
};

}  // namespace Fenra::GameMode::DailyChallenge
