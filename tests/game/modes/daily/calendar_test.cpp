// The fixture first: the preference helpers name Enums::GameMode inside namespace Fenra, where the
// button headers' Fenra::Enums would hide the global Enums.
// clang-format off
#include "tests/game/modes/daily/daily_fixture.h"
// clang-format on
#include "engine/node.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/data/item_extensions.h"
#include "game/modes/daily/calendar.h"
#include "game/modes/daily/calendar_prefab.h"
#include "game/modes/daily/day_button.h"
#include "game/modes/daily/reward_sample.h"
#include "game/modes/daily/rewards.h"
#include "game/ui/item_particle_animation.h"
#include "game/ui/item_particle_animation_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace DailyTests {
namespace {

using Fenra::GameMode::DailyChallenge::CalendarParts;
using Fenra::GameMode::DailyChallenge::DayButton;
using Fenra::GameMode::DailyChallenge::RewardSample;
using UIState = Fenra::Enums::UI::State;

// The calendar built on a canvas over the DailyChallenge list, opened on 2024-01-15 unless a test
// opens it elsewhere.
class CalendarTest : public DailyFixture {
 protected:
  // Only the canvas is made here. The calendar itself waits for Open, so that a test can store day
  // statuses first and have the very first drawing read them.
  CalendarTest() {
    canvas_ = host_->CreateNode("Canvas");
    canvas_->AddComponent<Engine::UI::Canvas>();
    canvas_->AddComponent<Engine::UI::GraphicRaycaster>();
  }

  // Must run before parts_ is used. The start callback only records the level ID in started_, so a
  // test can read which taps got through and in what order. A failed assertion here leaves this
  // helper but not the test that called it.
  void Open() {
    parts_ = Fenra::GameMode::DailyChallenge::BuildCalendar(canvas_);
    ASSERT_NE(parts_.calendar, nullptr);
    parts_.calendar->onStartLevel = [this](const std::string& levelID) { started_.push_back(levelID); };
    host_.Frames(5);
  }
  // Jumps straight to a month without the arrows. The result of Make is dereferenced unchecked, so
  // year and month must form a real date.
  void ShowMonth(int year, int month) {
    parts_.calendar->SetDatetime(*Engine::DateTime::Make(year, month, 1));
    host_.Frames(5);
  }

  // Which look of the day button shows: "open", "completed", "locked", "closed" or "" for none.
  static std::string LookOf(const DayButton& button) {
    // The names of the active objects are joined, so a button showing two looks at once gives for
    // example "opencompleted" and fails the comparison instead of passing on the first match. An
    // expired reference counts as not showing.
    const std::pair<const Engine::WeakRef<Engine::Node>*, const char*> looks[] = {
        {&button.onOpenObjects, "open"},
        {&button.onCompletedObjects, "completed"},
        {&button.onLockedObjects, "locked"},
        {&button.onClosedObjects, "closed"}};
    std::string shown;
    for (const auto& [look, name] : looks) {
      if (look->Get() != nullptr && look->Get()->ActiveSelf()) shown += name;
    }
    return shown;
  }
  // A reward entry has no closed look of its own, so its table stops at three. A closed day is
  // expected to show as "locked" here, while its day button shows "closed".
  static std::string LookOf(const RewardSample& entry) {
    const std::pair<const Engine::WeakRef<Engine::Node>*, const char*> looks[] = {
        {&entry.onOpenObjects, "open"}, {&entry.onCompletedObjects, "completed"}, {&entry.onLockedObjects, "locked"}};
    std::string shown;
    for (const auto& [look, name] : looks) {
      if (look->Get() != nullptr && look->Get()->ActiveSelf()) shown += name;
    }
    return shown;
  }
  static std::string Caption(const DayButton& button) {
    return button.dayTexts.empty() || button.dayTexts[0].Get() == nullptr ? "" : button.dayTexts[0].Get()->GetText();
  }
  // Gives null for a day that has no entry in the strip, such as one without a reward. The levelID
  // must match exactly, with no zero padding: "2024/1/5/0/0/0".
  RewardSample* Entry(const std::string& levelID) const {
    for (const auto& ref : parts_.rewards->samples) {
      if (ref.Get() != nullptr && ref.Get()->levelID == levelID) return ref.Get();
    }
    return nullptr;
  }
  // Item icons in flight for as long as the object lives.
  void StartFlights() {
    // A single entry in the manager's list is enough to count as icons in flight, and nothing here
    // takes it out again. Call it after Open when the calendar should be drawn normally first.
    auto* manager = host_->CreateNode("ItemParticleAnimationManager")->AddComponent<Fenra::ItemParticleAnimationManager>();
    manager->animations.emplace_back(
        host_->CreateNode("Flight")->AddComponent<Fenra::ItemParticleAnimation>());
  }

  Engine::Node* canvas_ = nullptr;
  CalendarParts parts_;
  std::vector<std::string> started_;
};

TEST_F(CalendarTest, ItOpensOnTheCurrentMonthWithItsDaysInOrderFromTheFirstButton) {
  Open();
  EXPECT_EQ(parts_.yearText->GetText(), "2024");
  EXPECT_EQ(parts_.monthText->GetText(), "January");
  ASSERT_EQ(parts_.calendar->dayButtons.size(), 35u);
  // Button i stands for day i + 1 whatever weekday the month begins on, so January fills indices 0
  // to 30 and the four buttons left over are hidden. The parts and the calendar must list the
  // buttons in the same order, because other tests find a day by its index in the parts.
  for (int i = 0; i < 35; ++i) {
    const DayButton& button = *parts_.dayButtons[static_cast<std::size_t>(i)];
    EXPECT_EQ(parts_.calendar->dayButtons[static_cast<std::size_t>(i)].Get(), &button);
    if (i < 31) {
      EXPECT_EQ(button.State(), UIState::Active) << i;
      EXPECT_EQ(button.levelID, "2024/1/" + std::to_string(i + 1) + "/0/0/0");
      EXPECT_EQ(Caption(button), "Day " + std::to_string(i + 1));
      // Index 14 is 15 January, today by the fixture's clock. Nothing was stored beforehand, so
      // the other days of the month are still locked.
      EXPECT_EQ(LookOf(button), i == 14 ? "open" : "locked") << i;
    } else {
      EXPECT_EQ(button.State(), UIState::Hidden) << i;
    }
  }
}

TEST_F(CalendarTest, TheArrowsOfferOnlyMonthsThatHoldDays) {
  Open();
  struct Case {
    int year, month;
    const char* monthName;
    UIState previous, next;
    std::size_t days;
  };
  // December 2023 and April 2024 are the ends of the list, so each hides the arrow that would lead
  // out of it. April counts 29 days, not 30, because the list stops on the 29th, while February
  // has 29 because 2024 is a leap year. Going back to January at the end checks that a hidden
  // arrow returns.
  const Case cases[] = {{2023, 12, "December", UIState::Hidden, UIState::Active, 31},
                        {2024, 2, "February", UIState::Active, UIState::Active, 29},
                        {2024, 4, "April", UIState::Active, UIState::Hidden, 29},
                        {2024, 1, "January", UIState::Active, UIState::Active, 31}};
  for (const Case& c : cases) {
    ShowMonth(c.year, c.month);
    EXPECT_EQ(parts_.yearText->GetText(), std::to_string(c.year));
    EXPECT_EQ(parts_.monthText->GetText(), c.monthName);
    EXPECT_EQ(parts_.previousButton->State(), c.previous) << c.monthName;
    EXPECT_EQ(parts_.nextButton->State(), c.next) << c.monthName;
    EXPECT_EQ(parts_.dayButtons[c.days - 1]->State(), UIState::Active) << c.monthName;
    // The day count is also the index of the first button after the last day: for 29 days, index
    // 28 is active and index 29 hidden. The guard keeps that index inside the 35 buttons.
    if (c.days < 35) {
      EXPECT_EQ(parts_.dayButtons[c.days]->State(), UIState::Hidden) << c.monthName;
    }
  }
}

TEST_F(CalendarTest, TheArrowsMoveOneMonthAndTheFirstDecemberButtonIsTheFirstDay) {
  Open();
  parts_.calendar->OnClickPreviousMonth();
  host_.Frames(5);
  EXPECT_EQ(parts_.monthText->GetText(), "December");
  EXPECT_EQ(parts_.yearText->GetText(), "2023");
  EXPECT_EQ(parts_.dayButtons[0]->levelID, "2023/12/1/0/0/0");
  EXPECT_EQ(parts_.dayButtons[4]->levelID, "2023/12/5/0/0/0");
  EXPECT_EQ(Caption(*parts_.dayButtons[4]), "Day 5");
  // Two steps from December lead over January to February. No frame runs between the clicks, so
  // the month has to move with each click and not with the redraw.
  parts_.calendar->OnClickNextMonth();
  parts_.calendar->OnClickNextMonth();
  host_.Frames(5);
  EXPECT_EQ(parts_.monthText->GetText(), "February");
  EXPECT_EQ(parts_.dayButtons[28]->levelID, "2024/2/29/0/0/0");
}

// Statuses go through the data store before the calendar opens. Button indices are one below the
// day, so index 2 is 3 January, stored as completed, and index 3 is the closed 4 January.
TEST_F(CalendarTest, EachDayShowsTheLookOfItsStatus) {
  StoreStatus("2024/1/3/0/0/0", Status::Completed);
  StoreStatus("2024/1/4/0/0/0", Status::Closed);
  Open();
  const std::pair<int, const char*> cases[] = {{2, "completed"}, {3, "closed"}, {14, "open"}, {15, "locked"}};
  for (const auto& [index, look] : cases) EXPECT_EQ(LookOf(*parts_.dayButtons[static_cast<std::size_t>(index)]), look);
}

TEST_F(CalendarTest, OnlyOpenAndClosedDaysStartTheirLevel) {
  StoreStatus("2024/1/3/0/0/0", Status::Completed);
  StoreStatus("2024/1/4/0/0/0", Status::Closed);
  Open();
  // The taps go to a completed, a closed, an open and a locked day in that order. Only the second
  // and third may reach the callback, and started_ keeps them in the order of the taps.
  for (const int index : {2, 3, 14, 15}) {
    parts_.dayButtons[static_cast<std::size_t>(index)]->OnClickExternalButton();
  }
  EXPECT_EQ(started_, (std::vector<std::string>{"2024/1/4/0/0/0", "2024/1/15/0/0/0"}));
}

TEST_F(CalendarTest, DayAndArrowTapsAreIgnoredWhileItemIconsFly) {
  Open();
  StartFlights();
  parts_.dayButtons[14]->OnClickExternalButton();
  parts_.calendar->OnClickNextMonth();
  parts_.calendar->OnClickPreviousMonth();
  host_.Frames(5);
  EXPECT_TRUE(started_.empty());
  EXPECT_EQ(parts_.monthText->GetText(), "January");
}

TEST_F(CalendarTest, TheStripHoldsEveryRewardDayOfTheListAtItsPositionAlongTheList) {
  Open();
  const auto& entries = parts_.rewards->samples;
  // December to April 29: six reward days in each of December, January and March, five in
  // February and in April.
  ASSERT_EQ(entries.size(), 28u);
  // The entries and the nodes under Content are counted separately, since a strip could drop its
  // references and still leave old nodes behind.
  EXPECT_EQ(parts_.strip->FindChild("Content")->ChildCount(), 28u);
  const struct {
    const char* levelID;
    int position;
  } cases[] = {{"2023/12/5/0/0/0", 4}, {"2024/1/5/0/0/0", 35}, {"2024/4/25/0/0/0", 146}};
  // An entry's place is its list position divided by the 151 records. 5 January follows the 31
  // December days, so it has position 31 + 4 = 35 and x = 35 / 151, about 0.23. Equal minimum and
  // maximum x pin the entry to that point, while y from 0 to 1 stretches it over the strip's
  // height.
  for (const auto& c : cases) {
    RewardSample* entry = Entry(c.levelID);
    ASSERT_NE(entry, nullptr) << c.levelID;
    const auto* rect = Engine::UI::RectTransform::Of(entry->GetNode());
    const float x = static_cast<float>(c.position) / 151.0f;
    EXPECT_FLOAT_EQ(rect->AnchorMin().x, x);
    EXPECT_FLOAT_EQ(rect->AnchorMax().x, x);
    EXPECT_FLOAT_EQ(rect->AnchorMin().y, 0);
    EXPECT_FLOAT_EQ(rect->AnchorMax().y, 1);
    EXPECT_EQ(entry->GetNode()->Name(), "Reward" + std::to_string(c.position));
  }
  RewardSample* fifth = Entry("2023/12/5/0/0/0");
  EXPECT_EQ(fifth->dayIndexText.Get()->GetText(), "5");
  EXPECT_EQ(fifth->countText.Get()->GetText(), "100");
  EXPECT_EQ(fifth->rewardNameText.Get()->GetText(), "Coin");
  // A redraw rebuilds the strip rather than adding to it.
  ShowMonth(2024, 2);
  // The strip covers the whole list and not the month on show, so moving to February leaves the
  // count at 28.
  EXPECT_EQ(parts_.rewards->samples.size(), 28u);
  EXPECT_EQ(parts_.strip->FindChild("Content")->ChildCount(), 28u);
}

TEST_F(CalendarTest, EachStripEntryShowsWhetherItsRewardIsReadyTakenOrOutOfReach) {
  StoreStatus("2024/1/5/0/0/0", Status::Completed);
  StoreStatus("2024/1/20/0/0/0", Status::Closed);
  {
    // Day returns the list's own record, so the change is made on a clone and handed to the store.
    // The reward sits behind a shared pointer and is copied into a new object as well, otherwise
    // setting hasTake could reach the list's record directly. The 10th is a multiple of five, so
    // front() has a reward to return.
    auto record = Day("2024/1/10/0/0/0");
    LevelData claimed;
    Fenra::Extensions::Database::ExtensionMethods::Clone(claimed, record.get());
    claimed.status = Status::Completed;
    auto reward = std::make_shared<Fenra::Classes::Reward>(*claimed.rewards->front());
    reward->hasTake = true;
    claimed.rewards->front() = reward;
    database_->UpdateLevelStatus(Mode::DailyChallenge, "", claimed, true);
  }
  Open();
  // In order: completed with the reward untaken, completed and taken, today's day still to be
  // played, closed, and locked. Today's entry shows none of the three looks, because its reward is
  // neither ready nor out of reach.
  const std::pair<const char*, const char*> cases[] = {{"2024/1/5/0/0/0", "open"},
                                                       {"2024/1/10/0/0/0", "completed"},
                                                       {"2024/1/15/0/0/0", ""},
                                                       {"2024/1/20/0/0/0", "locked"},
                                                       {"2024/1/25/0/0/0", "locked"}};
  for (const auto& [levelID, look] : cases) {
    ASSERT_NE(Entry(levelID), nullptr) << levelID;
    EXPECT_EQ(LookOf(*Entry(levelID)), look) << levelID;
  }
  EXPECT_TRUE(Entry("2024/1/5/0/0/0")->onOpenAnimation.Get()->IsPlaying());
  EXPECT_FALSE(Entry("2024/1/25/0/0/0")->onOpenAnimation.Get()->IsPlaying());
}

TEST_F(CalendarTest, AClaimMarksTheStoredDayTakenWithoutCoinsOrWarningsAndTheEntryKeepsItsLook) {
  StoreStatus("2024/1/5/0/0/0", Status::Completed);
  Open();
  // The coin count is read before the click and the log is emptied, so the checks below see only
  // what the claim itself does.
  const int coins = Fenra::Extensions::Database::ExtensionMethods::Count(ItemType::Coin);
  log_.Clear();
  RewardSample* entry = Entry("2024/1/5/0/0/0");
  ASSERT_NE(entry, nullptr);
  entry->OnClick();
  host_.Frames(2);
  const auto stored = Day("2024/1/5/0/0/0");
  EXPECT_EQ(stored->status, Status::Completed);
  EXPECT_TRUE(stored->rewards->front()->hasTake);
  // The taken flag must reach the saved text as well as the record in memory, or the reward could
  // be claimed again after a restart.
  EXPECT_TRUE(Find(SavedList(), "2024/1/5/0/0/0")->rewards->front()->hasTake);
  EXPECT_EQ(Fenra::Extensions::Database::ExtensionMethods::Count(ItemType::Coin), coins);
  EXPECT_EQ(log_.CountErrors(), 0);
  EXPECT_FALSE(log_.Contains("Point", Engine::LogLevel::Warning));
  // The claim does not rebuild the strip: the same entry object is still there and still shows its
  // ready look, although the stored day is already marked as taken.
  EXPECT_EQ(LookOf(*entry), "open");
  EXPECT_EQ(Entry("2024/1/5/0/0/0"), entry);
}

TEST_F(CalendarTest, EntriesOfDaysNotCompletedClaimNothing) {
  Open();
  // The 15th is open and the 20th locked. Both are multiples of five, so each has a strip entry
  // and a reward whose flag can be read without a null check.
  for (const char* levelID : {"2024/1/15/0/0/0", "2024/1/20/0/0/0"}) {
    Entry(levelID)->OnClick();
    // Straight to the claim too: a day that is not completed keeps its reward.
    parts_.rewards->OnClickReward(levelID);
    EXPECT_FALSE(Day(levelID)->rewards->front()->hasTake) << levelID;
    EXPECT_FALSE(Find(SavedList(), levelID)->rewards->front()->hasTake) << levelID;
  }
}

}  // namespace
}  // namespace DailyTests
