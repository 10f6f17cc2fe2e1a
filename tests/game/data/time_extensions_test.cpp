/*
 * Pins down how date texts, field sets, DateTime values and time spans turn into one another, and
 * how a date pattern is matched. Each test walks a table or list of inputs under a trace that
 * names the failing one. The parser is checked in both outcomes: good text gives fields and logs
 * no error, bad text gives the clock's present time and logs one. For the second outcome the
 * fixture installs a manual clock, and it puts the former one back.
 */
#include "game/data/time_extensions.h"

#include "tests/support/capture_log.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Engine::DateTime;
using Engine::TimeSpan;
using Fenra::Classes::TimeData;
using namespace Fenra::Extensions::Database::ExtensionMethods;

std::string Fields(const TimeData& t) { return ToStringData(t); }

// Every test runs on a manual clock, so "now" is known.
class TimeExtensionsTest : public ::testing::Test {
 protected:
  // clock_ exists before this body runs and is still alive when the destructor restores the old
  // source, so the global pointer does not outlast the clock.
  TimeExtensionsTest() { previous_ = Engine::DateTimeSource::SetCurrent(&clock_); }
  ~TimeExtensionsTest() override { Engine::DateTimeSource::SetCurrent(previous_); }

  Engine::ManualDateTimeSource clock_{*DateTime::Make(2030, 4, 5, 6, 7, 8)};
  const Engine::DateTimeSource* previous_ = nullptr;
};

TEST_F(TimeExtensionsTest, ReadsDateTextsWithDefaultsAndClampedDay) {
  struct Case {
    const char* text;
    TimeData expected;
  };
  // A missing month or day becomes 1 and a missing time part 0. The day is cut to the month's
  // length: 2024/2/31 gives 29 in a leap year, 2023/2/29 gives 28. The hour -1 passes through
  // unchanged; ToDateTime is what clamps the time. A leading zero does not mean octal, so 010 is
  // 10.
  const Case cases[] = {
      {"2024/2/31", {2024, 2, 29, 0, 0, 0}},
      {"2023/2/29", {2023, 2, 28, 0, 0, 0}},
      {"2024/4/31/10", {2024, 4, 30, 10, 0, 0}},
      {"2024", {2024, 1, 1, 0, 0, 0}},
      {"2024/3", {2024, 3, 1, 0, 0, 0}},
      {"2024/1/1", {2024, 1, 1, 0, 0, 0}},
      {"2025/12/31/23/5/9", {2025, 12, 31, 23, 5, 9}},
      {"2025/12/31/23/5/9/77", {2025, 12, 31, 23, 5, 9}},  // parts beyond the sixth are ignored
      {" 2024 /+3/ 04\t/-1", {2024, 3, 4, -1, 0, 0}},        // white space and signs
      {"2024/010/02", {2024, 10, 2, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    TestSupport::CaptureLog log;
    EXPECT_EQ(Fields(ToTimeData(c.text)), Fields(c.expected));
    EXPECT_EQ(log.CountErrors(), 0);
  }
}

TEST_F(TimeExtensionsTest, MalformedTextLogsAndGivesTheCurrentTime) {
  // An empty part fails, as does a sign without digits, a space inside a number, or a value one
  // past either end of int, such as 2147483648.
  const char* cases[] = {
      "",            "abc",          "2024/1/1/",   "/2024",     "2024//1",      "2024/1x",         "1 2",
      "2024/+/1",    "2024/--1",     "2024/1-",     "0x10",      "2147483648",   "-2147483649",     "2024/99999999999",
      "2024/1/1/0/0/0/",   // parts beyond the sixth are ignored, but must still be integers
      "2024/1/1/0/0/0/x",
  };
  for (const char* text : cases) {
    SCOPED_TRACE(text);
    TestSupport::CaptureLog log;
    EXPECT_EQ(Fields(ToTimeData(text)), "2030/4/5/6/7/8");
    // ASSERT stops the test here, because the next check reads the first entry.
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_EQ(log.Errors()[0], std::string("Wrong String Format: ") + text +
                                   " - Correct Format : (int) Year/Month/Day/Hour/Minute/Second --> Return DateTime.Now");
  }
}

TEST_F(TimeExtensionsTest, WritesDateTextsWithoutLeadingZerosAndReadsThemBack) {
  EXPECT_EQ(ToStringData(*DateTime::Make(2025, 12, 31, 23, 5, 9)), "2025/12/31/23/5/9");
  EXPECT_EQ(ToStringData(*DateTime::Make(2024, 1, 1)), "2024/1/1/0/0/0");

  const DateTime samples[] = {*DateTime::Make(1, 1, 1), *DateTime::Make(2024, 2, 29, 12, 30, 59),
                              *DateTime::Make(1999, 12, 31, 23, 59, 59), *DateTime::Make(9999, 12, 31, 23, 59, 59, 999)};
  for (const auto& dt : samples) {
    const std::string text = ToStringData(dt);
    SCOPED_TRACE(text);
    const TimeData back = ToTimeData(text);
    EXPECT_EQ(back, ToTimeData(dt));
    // The text has no place for milliseconds, so the last sample, 23:59:59.999, comes back as
    // 23:59:59 sharp.
    EXPECT_EQ(ToDateTime(back), dt.AddMilliseconds(-dt.Millisecond()));
  }
}

TEST_F(TimeExtensionsTest, ToDateTimeClampsFieldsOutOfRange) {
  struct Case {
    TimeData fields;
    DateTime expected;
  };
  // Fields are clamped one by one with no carry: 61 seconds become 59 and do not add a minute. The
  // day's limit depends on the clamped month, so 2024/13/40 becomes December and then the 31st.
  const Case cases[] = {
      {{2024, 3, 15, 10, 20, 30}, *DateTime::Make(2024, 3, 15, 10, 20, 30)},
      {{2024, 13, 40, 0, 0, 0}, *DateTime::Make(2024, 12, 31)},
      {{2023, 2, 30, 25, 61, 61}, *DateTime::Make(2023, 2, 28, 23, 59, 59)},
      {{0, 0, 0, -1, -1, -1}, *DateTime::Make(1, 1, 1)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Fields(c.fields));
    EXPECT_EQ(ToDateTime(c.fields), c.expected);
  }
}

TEST_F(TimeExtensionsTest, CoverMatchesYearMonthAndDayWithZeroAsAny) {
  struct Case {
    TimeData pattern;
    TimeData target;
    bool expected;
  };
  // A zero in the pattern, the first argument, matches any value: {2024, 2, 0} covers 2024/2/29
  // but not 2024/3/1.
  const Case cases[] = {
      {{0, 0, 15}, {2024, 7, 15, 23, 59, 59}, true},
      {{0, 0, 15}, {1999, 1, 15}, true},
      {{0, 0, 15}, {2024, 7, 16}, false},
      {{2024, 0, 0}, {2024, 12, 31}, true},
      {{2024, 0, 0}, {2025, 1, 1}, false},
      {{2024, 2, 0}, {2024, 3, 1}, false},
      {{2024, 2, 0}, {2024, 2, 29}, true},
      {{2024, 3, 1, 10, 0, 0}, {2024, 3, 1, 0, 0, 0}, true},  // the time of day is ignored
      {{0, 0, 0}, {1, 1, 1}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Fields(c.pattern) + " over " + Fields(c.target));
    EXPECT_EQ(IsCover(c.pattern, c.target), c.expected);
  }
}

TEST_F(TimeExtensionsTest, SpanTextsShowComponentsWithTwoDigitsAtLeast) {
  using Format = std::string (*)(TimeSpan);
  struct Case {
    const char* name;
    Format format;
    TimeSpan span;
    const char* expected;
  };
  // The formats print components and not totals, so 75 minutes show as 15:00 with the hour
  // dropped. In a negative span each component has its own sign. The dynamic format shows minutes
  // and seconds below an hour, hours to seconds below a day, and days and hours from there on: 26
  // hours give 01:02. Milliseconds are cut off, not rounded, and a negative span gives 00:00.
  const Case cases[] = {
      {"MinSec", ToMinSecString, TimeSpan::FromParts(0, 0, 4, 7), "04:07"},
      {"MinSec of 75 minutes", ToMinSecString, TimeSpan::FromMinutes(75), "15:00"},
      {"MinSec negative", ToMinSecString, -TimeSpan::FromParts(0, 0, 5, 3), "-05:-03"},
      {"HourMin", ToHourMinString, TimeSpan::FromParts(2, 3, 4, 5), "03:04"},
      {"DayHour", ToDayHourString, TimeSpan::FromParts(2, 3, 4, 5), "02:03"},
      {"DayHour of many days", ToDayHourString, TimeSpan::FromParts(123, 0, 0, 0), "123:00"},
      {"HourMinSec", ToHourMinSecString, TimeSpan::FromParts(0, 13, 0, 9), "13:00:09"},
      {"DayHourMin", ToDayHourMinString, TimeSpan::FromParts(1, 2, 3, 4), "01:02:03"},
      {"Dynamic 59m30s", ToDynamicTimeString, TimeSpan::FromParts(0, 0, 59, 30), "59:30"},
      {"Dynamic just below an hour", ToDynamicTimeString, TimeSpan::FromMilliseconds(3'599'999), "59:59"},
      {"Dynamic 1h", ToDynamicTimeString, TimeSpan::FromHours(1), "01:00:00"},
      {"Dynamic 1h0m1s", ToDynamicTimeString, TimeSpan::FromParts(0, 1, 0, 1), "01:00:01"},
      {"Dynamic 23h59m59s", ToDynamicTimeString, TimeSpan::FromParts(0, 23, 59, 59), "23:59:59"},
      {"Dynamic 24h", ToDynamicTimeString, TimeSpan::FromHours(24), "01:00"},
      {"Dynamic 26h", ToDynamicTimeString, TimeSpan::FromHours(26), "01:02"},
      {"Dynamic negative", ToDynamicTimeString, -TimeSpan::FromHours(2), "00:00"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.format(c.span), c.expected);
  }
}

}  // namespace
