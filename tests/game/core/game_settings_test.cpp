/*
 * Checks the fixed values of GameSettings: the start and reach of the daily calendar, and the name
 * and description of the item types tried here. The four hint types have texts of their own; the
 * other types tried fall back to one shared text and log an error, so the tests compare the error
 * count as well as the strings.
 */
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
      {ItemType::Hint_Double_Point, "Double Points", "Doubles the score for 5 consecutive answers"},
      {ItemType::Hint_Extra_Move, "Extra Move", "Gives one more chance by recovering wrong choice"},
      {ItemType::Hint_Fifty_Fifty, "Fifty Fifty", "Reduces the answers into two possibilities"},
  };
  TestSupport::CaptureLog log;
  for (const auto& c : cases) {
    EXPECT_EQ(GameSettings::GetItemName(c.type), c.name);
    EXPECT_EQ(GameSettings::GetItemInfo(c.type), c.info);
  }
  // No error means that none of the four types went through the fallback.
  EXPECT_EQ(log.CountErrors(), 0);
}

TEST(GameSettingsTest, OtherItemsLogItemNameNotSetAndReturnIt) {
  for (ItemType type : {ItemType::Coin, ItemType::Ticket, ItemType::Hint_Double_Point_Remaining_Usage,
                        ItemType::PerfectAnswer}) {
    SCOPED_TRACE(std::string(ToString(type)));
    TestSupport::CaptureLog log;
    EXPECT_EQ(GameSettings::GetItemName(type), "Item Name Not Set");
    EXPECT_EQ(GameSettings::GetItemInfo(type), "Item Name Not Set");
    // Both getters log, one error each; the assertion stops the test before an empty list could be
    // indexed.
    ASSERT_EQ(log.CountErrors(), 2);
    EXPECT_EQ(log.Errors()[0], "Item Name Not Set");
  }
}

}  // namespace
