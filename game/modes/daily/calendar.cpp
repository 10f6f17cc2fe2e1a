/*
 * Shows one month of daily levels through its year and month texts, reward strip, day buttons and
 * two arrows. datetime_ holds the shown month: enabling the calendar sets it to the current local
 * time, an arrow press moves it by one month, and both lead to Redraw. Redraw starts the day
 * buttons and the arrows as separate tasks, each with its own copy of the date. Presses on days
 * and arrows are dropped while item flights play.
 */
#include "game/modes/daily/calendar.h"

#include "engine/node.h"
#include "engine/ui/text.h"
#include "game/core/constants.h"
#include "game/data/database.h"
#include "game/modes/daily/day_button.h"
#include "game/modes/daily/rewards.h"
#include "game/modes/game_mode_callback.h"
#include "game/ui/base/button.h"
#include "game/ui/item_particle_animation_manager.h"
#include "game/util/guard.h"

#include <cstddef>
#include <optional>
#include <string>
#include <utility>

namespace Fenra::GameMode::DailyChallenge {
namespace {

using UIState = Fenra::Enums::UI::State;

bool ItemsFlying() {
  // Without a manager nothing counts as flying, so presses go through.
  const ItemParticleAnimationManager* flights = ItemParticleAnimationManager::Instance();
  return flights != nullptr && flights->PlayingAnimation();
}

// The days of the month of the date-time, as the data store gives them (copies, list order); none
// when the month holds no day or there is no data store.
std::optional<Fenra::Classes::LevelDataList> DaysOf(const Engine::DateTime& month) {
  const Fenra::Database::Database* database = Fenra::Database::Database::Instance();
  if (database == nullptr) return Fenra::Guard::Fail("Calendar", "there is no data store", std::nullopt);
  return database->GetLevelDatas(Fenra::Classes::TimeData{month.Year(), month.Month(), 0, 0, 0, 0});
}

bool ActiveUpTo(const Engine::Node* node, const Engine::Node* top) {
  for (; node != nullptr; node = node->Parent()) {
    // Tested before the comparison with top, so top itself has to be active too. If top is not
    // among the ancestors, the walk runs out and gives false.
    if (!node->ActiveSelf()) return false;
    if (node == top) return true;
  }
  return false;
}

bool HasDays(const Engine::DateTime& month) {
  const std::optional<Fenra::Classes::LevelDataList> days = DaysOf(month);
  return days.has_value() && !days->empty();
}

}  // namespace

void Calendar::OnEnable() {
  // Rebuilt on each enable. The order matters: UpdateDayButtons gives the first day to the first
  // button in this list, and so on.
  dayButtons.clear();
  if (const Engine::Node* node = GetNode()) {
    // The children's hierarchy activity may not be settled while this node is being enabled, so a
    // button counts as active when it and every node up to this one are active by themselves.
    for (DayButton* button : node->GetComponentsInChildren<DayButton>(true)) {
      if (ActiveUpTo(button->GetNode(), node)) dayButtons.emplace_back(button);
    }
  }
  datetime_ = Engine::LocalNow();
  Redraw();
}

void Calendar::SetDatetime(Engine::DateTime datetime) {
  datetime_ = datetime;
  Redraw();
}

void Calendar::OnClickNextMonth() {
  if (ItemsFlying()) return;
  SetDatetime(datetime_.AddMonths(1));
}

void Calendar::OnClickPreviousMonth() {
  if (ItemsFlying()) return;
  SetDatetime(datetime_.AddMonths(-1));
}

void Calendar::OnClickDay(const std::string& levelID) {
  if (ItemsFlying()) return;
  RaiseCallback(onStartLevel, levelID);
}

void Calendar::Redraw() {
  if (Engine::UI::Text* year = yearText.Get()) year->SetText(std::to_string(datetime_.Year()));
  // Months count from 1 but the name lookup from 0, so March, month 3, is passed as 2.
  if (Engine::UI::Text* month = monthText.Get()) month->SetText(Constants::MonthIndexToMonthString(datetime_.Month() - 1));
  if (Rewards* strip = rewards.Get()) {
    strip->UpdateContent(datetime_);
  } else {
    Fenra::Guard::Fail("Calendar.Redraw", "the reward strip is missing");
  }
  StartTask(UpdateDayButtons(datetime_));
  StartTask(UpdateArrows(datetime_));
}

Engine::Task<void> Calendar::UpdateArrows(Engine::DateTime shown) {
  // Both neighbours are looked up before the first wait: when March is shown, next tells whether
  // April has days and previous whether February has.
  const bool next = HasDays(shown.AddMonths(1));
  const bool previous = HasDays(shown.AddMonths(-1));
  const Engine::WeakRef<Calendar> self(this);
  if (Fenra::UI::Base::Button* arrow = previousButton.Get(); arrow != nullptr && arrow->State() == UIState::Active) {
    StartTask(arrow->SetState(UIState::Hidden, false));
  }
  if (Fenra::UI::Base::Button* arrow = nextButton.Get(); arrow != nullptr && arrow->State() == UIState::Active) {
    Engine::Task<void> hidden = arrow->SetState(UIState::Hidden, false);
    co_await hidden;
    if (!self) co_return;
  }
  // An arrow comes back only when the month it leads to has days, so it stays hidden at either end
  // of the available months.
  if (Fenra::UI::Base::Button* arrow = previousButton.Get(); arrow != nullptr && previous) {
    StartTask(arrow->SetState(UIState::Active, false));
  }
  if (Fenra::UI::Base::Button* arrow = nextButton.Get(); arrow != nullptr && next) {
    Engine::Task<void> shownArrow = arrow->SetState(UIState::Active, false);
    co_await shownArrow;
  }
}

Engine::Task<void> Calendar::UpdateDayButtons(Engine::DateTime shown) {
  const std::optional<Fenra::Classes::LevelDataList> days = DaysOf(shown);
  const Engine::WeakRef<Calendar> self(this);
  // Every button but the first hides without being waited for; the first is waited for.
  const std::vector<Engine::WeakRef<DayButton>> buttons = dayButtons;
  // Works on the local copy of the list, because OnEnable may rebuild dayButtons while this task
  // waits. Button 0 is left for the step below.
  for (std::size_t i = 1; i < buttons.size(); ++i) {
    if (DayButton* button = buttons[i].Get()) StartTask(button->SetState(UIState::Hidden, false));
  }
  if (!buttons.empty()) {
    if (DayButton* first = buttons.front().Get()) {
      Engine::Task<void> hidden = first->SetState(UIState::Hidden, false);
      co_await hidden;
      if (!self) co_return;
    }
  }
  // The buttons are hidden before this exit, so without a data store the calendar ends up empty
  // instead of keeping the previous month's days.
  if (!days.has_value()) co_return;
  if (days->size() > buttons.size()) {
    Fenra::Guard::Warn("Calendar.UpdateDayButtons", "the month has more days than the calendar has buttons");
  }
  // Day i goes to button i. With 30 days and 35 buttons the last five buttons stay hidden; with 31
  // days and 28 buttons the last three days get no button.
  for (std::size_t i = 0; i < days->size() && i < buttons.size(); ++i) {
    DayButton* button = buttons[i].Get();
    const std::shared_ptr<Fenra::Classes::LevelData>& day = (*days)[i];
    // A null day leaves its button hidden, and later days keep their positions.
    if (button == nullptr || day == nullptr) continue;
    button->Init(day->levelID.value_or(""));
    // The calendar is captured weakly, so a press after its destruction does nothing. The
    // assignment also replaces the handler set for the month shown before.
    button->onClick = [self](const std::string& levelID) {
      if (Calendar* calendar = self.Get()) calendar->OnClickDay(levelID);
    };
    StartTask(button->SetState(UIState::Active, false));
  }
}

}  // namespace Fenra::GameMode::DailyChallenge
