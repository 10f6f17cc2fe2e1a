/*
 * Checks calendar arithmetic on DateTime and the split of a TimeSpan into parts. Dates come from
 * Make, which returns an empty optional for impossible fields, so the tests dereference it
 * directly only for dates known to be valid. The leap year 2024 supplies most of the edge cases.
 */
#include "engine/date_time.h"

#include <gtest/gtest.h>

namespace {

using Engine::DateTime;
using Engine::TimeSpan;

TEST(DateTimeTest, FieldsRoundTripThroughTicks) {
  auto dt = DateTime::Make(2024, 2, 29, 23, 59, 58, 7);
  ASSERT_TRUE(dt.has_value());
  auto back = DateTime::FromTicks(dt->Ticks());
  EXPECT_EQ(back.Year(), 2024);
  EXPECT_EQ(back.Month(), 2);
  EXPECT_EQ(back.Day(), 29);
  EXPECT_EQ(back.Hour(), 23);
  EXPECT_EQ(back.Minute(), 59);
  EXPECT_EQ(back.Second(), 58);
  EXPECT_EQ(back.Millisecond(), 7);
}

TEST(DateTimeTest, MakeRejectsInvalidFields) {
  EXPECT_FALSE(DateTime::Make(2023, 2, 29).has_value());
  EXPECT_FALSE(DateTime::Make(2024, 13, 1).has_value());
  EXPECT_FALSE(DateTime::Make(2024, 1, 40).has_value());
  // Hours end at 23, so 24 is refused rather than carried into the next day.
  EXPECT_FALSE(DateTime::Make(2024, 1, 1, 24).has_value());
}

TEST(DateTimeTest, AddMonthsClampsTheDay) {
  auto jan31 = *DateTime::Make(2024, 1, 31, 10, 0, 0);
  // February 2024 has no 31st, so the day drops to 29 and the time of day stays. Two months back
  // crosses into November 2023, which ends on the 30th.
  auto feb = jan31.AddMonths(1);
  EXPECT_EQ(feb.Month(), 2);
  EXPECT_EQ(feb.Day(), 29);
  EXPECT_EQ(feb.Hour(), 10);
  auto back = jan31.AddMonths(-2);
  EXPECT_EQ(back.Year(), 2023);
  EXPECT_EQ(back.Month(), 11);
  EXPECT_EQ(back.Day(), 30);
}

TEST(DateTimeTest, DayOfWeekAndDifference) {
  EXPECT_EQ(DateTime::Make(2024, 1, 1)->DayOfWeekValue(), Engine::DayOfWeek::Monday);
  EXPECT_EQ(DateTime::Make(2026, 12, 27)->DayOfWeekValue(), Engine::DayOfWeek::Sunday);
  // The 29th of February lies between the two dates, hence two days and not one.
  TimeSpan span = *DateTime::Make(2024, 3, 1) - *DateTime::Make(2024, 2, 28);
  EXPECT_EQ(span.TotalDays(), 2.0);
  EXPECT_EQ(DateTime::Make(2024, 1, 1)->AddDays(-1).Year(), 2023);
}

TEST(TimeSpanTest, ComponentsAreNotTotals) {
  TimeSpan span = TimeSpan::FromMinutes(75);
  EXPECT_EQ(span.Hours(), 1);
  EXPECT_EQ(span.Minutes(), 15);
  EXPECT_EQ(span.Seconds(), 0);
  // The sign goes to every part and the split rounds toward zero: -65 seconds is -1 minute and -5
  // seconds, not -2 minutes and +55.
  TimeSpan negative = -TimeSpan::FromSeconds(65);
  EXPECT_EQ(negative.Minutes(), -1);
  EXPECT_EQ(negative.Seconds(), -5);
}

}  // namespace
