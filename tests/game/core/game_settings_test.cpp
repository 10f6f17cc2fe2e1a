#include "game/core/game_settings.h"

#include "tests/support/capture_log.h"

#include <gtest/gtest.h>

namespace {

using Fenra::GameSettings;

TEST(GameSettingsTest, CalendarStartsOnTheFirstOfDecember2023AndReachesThreeMonthsAhead) {
  const Engine::DateTime start = GameSettings::DailyChallangeStartTime();
  EXPECT_EQ(start, *Engine::DateTime::Make(2023, 12, 1, 0, 0, 0));
  EXPECT_EQ(GameSettings::DailyChallangePlusMonth(), 3);
}

TEST(GameSettingsTest, HintItemsHaveTheirNamesAndDescriptions) {
  struct Case {
    ItemType type;
    const char* name;
    const char* info;
  };
  const Case cases[] = {
      {ItemType::Hint_Remove, "Remove", "Removes one of the wrong answers"},
      {ItemType::Hint_Double_Point, "Double Points",
       "Doubles the points of your next 5 right picks. Wrong picks don't use it up."},
      {ItemType::Hint_Extra_Move, "Extra Move", "Takes back a wrong pick and gives you the move back."},
      {ItemType::Hint_Fifty_Fifty, "Fifty Fifty", "Leaves only two words: the top hidden answer and one other."},
  };
  TestSupport::CaptureLog log;
  for (const auto& c : cases) {
    EXPECT_EQ(GameSettings::GetItemName(c.type), c.name);
    EXPECT_EQ(GameSettings::GetItemInfo(c.type), c.info);
  }
  EXPECT_EQ(log.CountErrors(), 0);
}

TEST(GameSettingsTest, OtherItemsLogItemNameNotSetAndReturnIt) {
  for (ItemType type : {ItemType::Coin, ItemType::Ticket, ItemType::Hint_Double_Point_Remaining_Usage,
                        ItemType::PerfectAnswer}) {
    SCOPED_TRACE(std::string(ToString(type)));
    TestSupport::CaptureLog log;
    EXPECT_EQ(GameSettings::GetItemName(type), "Item Name Not Set");
    EXPECT_EQ(GameSettings::GetItemInfo(type), "Item Name Not Set");
    ASSERT_EQ(log.CountErrors(), 2);
    EXPECT_EQ(log.Errors()[0], "Item Name Not Set");
  }
}

}  // namespace
