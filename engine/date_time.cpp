/*
 * Stores a date-time as one signed count of milliseconds since 0001-01-01 and works out calendar
 * fields from it on request. DaysFromCivil and CivilFromDays convert between a date and its day
 * number, and FloorDiv splits the count into day and time of day. Make checks its fields and
 * Clamped goes through it, while FromTicks and the Add methods check no range. The current time
 * comes from a replaceable process-wide source that falls back to the system clock.
 */
#include "engine/date_time.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>

namespace Engine {
namespace {

constexpr std::int64_t kMsPerDay = 86'400'000;

// Days from 0001-01-01 (proleptic Gregorian) to the given civil date.
std::int64_t DaysFromCivil(int y, int m, int d) {
  // Howard Hinnant's algorithm, shifted so that 0001-01-01 is day 0.
  y -= m <= 2 ? 1 : 0;
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned mp = static_cast<unsigned>(m > 2 ? m - 3 : m + 9);
  // Years start in March here, which puts the leap day last and lets one formula give the days
  // before each month: April has mp 1, and (153 + 2) / 5 = 31, the length of March.
  const unsigned doy = (153 * mp + 2) / 5 + static_cast<unsigned>(d) - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  const std::int64_t daysFrom0000_03_01 = era * 146097 + static_cast<std::int64_t>(doe);
  constexpr std::int64_t kOffset = 306;  // 0000-03-01 to 0001-01-01
  return daysFrom0000_03_01 - kOffset;
}

void CivilFromDays(std::int64_t days, int& y, int& m, int& d) {
  const std::int64_t z = days + 306;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  // Takes out the leap days before dividing by 365. The last term matters on the final day of the
  // 400-year cycle: 146096 - 100 + 4 - 1 = 145999 gives year 399, where 146000 would give 400.
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  y = static_cast<int>(static_cast<std::int64_t>(yoe) + era * 400 + (m <= 2 ? 1 : 0));
}

// Rounds down where plain division rounds towards zero. For -1 ms the day must be -1, which leaves
// 86,399,999 ms, or 23:59:59.999, as the time of day.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0); }

SystemDateTimeSource g_system;
const DateTimeSource* g_current = nullptr;

}  // namespace

bool DateTime::IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DateTime::DaysInMonth(int year, int month) {
  static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  month = std::clamp(month, 1, 12);
  if (month == 2 && IsLeapYear(year)) return 29;
  return kDays[month - 1];
}

std::optional<DateTime> DateTime::Make(int year, int month, int day, int hour, int minute, int second,
                                       int millisecond) {
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month) || hour < 0 ||
      hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || millisecond < 0 || millisecond > 999) {
    return std::nullopt;
  }
  const std::int64_t days = DaysFromCivil(year, month, day);
  return DateTime(days * kMsPerDay + ((static_cast<std::int64_t>(hour) * 60 + minute) * 60 + second) * 1000 +
                  millisecond);
}

DateTime DateTime::Clamped(int year, int month, int day, int hour, int minute, int second) {
  year = std::clamp(year, 1, 9999);
  month = std::clamp(month, 1, 12);
  // Needs the clamped year and month first: 2023-02-31 becomes 2023-02-28. With each field in
  // range, Make returns a value and can be dereferenced.
  day = std::clamp(day, 1, DaysInMonth(year, month));
  return *Make(year, month, day, std::clamp(hour, 0, 23), std::clamp(minute, 0, 59), std::clamp(second, 0, 59));
}

DateTime DateTime::FromTicks(std::int64_t ms) { return DateTime(ms); }

int DateTime::Year() const {
  int y, m, d;
  CivilFromDays(FloorDiv(ms_, kMsPerDay), y, m, d);
  return y;
}
int DateTime::Month() const {
  int y, m, d;
  CivilFromDays(FloorDiv(ms_, kMsPerDay), y, m, d);
  return m;
}
int DateTime::Day() const {
  int y, m, d;
  CivilFromDays(FloorDiv(ms_, kMsPerDay), y, m, d);
  return d;
}
int DateTime::Hour() const { return static_cast<int>((ms_ - FloorDiv(ms_, kMsPerDay) * kMsPerDay) / 3'600'000); }
int DateTime::Minute() const { return static_cast<int>(((ms_ - FloorDiv(ms_, kMsPerDay) * kMsPerDay) / 60'000) % 60); }
int DateTime::Second() const { return static_cast<int>(((ms_ - FloorDiv(ms_, kMsPerDay) * kMsPerDay) / 1000) % 60); }
int DateTime::Millisecond() const { return static_cast<int>((ms_ - FloorDiv(ms_, kMsPerDay) * kMsPerDay) % 1000); }

DayOfWeek DateTime::DayOfWeekValue() const {
  // 0001-01-01 was a Monday.
  const std::int64_t days = FloorDiv(ms_, kMsPerDay);
  // Day 0 gives 1, Monday. Adding 7 keeps the remainder from going negative, so day -1 gives 0,
  // Sunday.
  return static_cast<DayOfWeek>(((days % 7) + 7 + 1) % 7);
}

DateTime DateTime::Date() const { return DateTime(FloorDiv(ms_, kMsPerDay) * kMsPerDay); }
TimeSpan DateTime::TimeOfDay() const { return *this - Date(); }

DateTime DateTime::Add(TimeSpan span) const { return DateTime(ms_ + span.TotalMillisecondsCount()); }
// Rounds to the nearest millisecond, halves away from zero, so 1.5 adds 2.
DateTime DateTime::AddMilliseconds(double ms) const { return DateTime(ms_ + static_cast<std::int64_t>(std::llround(ms))); }
DateTime DateTime::AddSeconds(double s) const { return AddMilliseconds(s * 1000.0); }
DateTime DateTime::AddMinutes(double m) const { return AddMilliseconds(m * 60'000.0); }
DateTime DateTime::AddHours(double h) const { return AddMilliseconds(h * 3'600'000.0); }
DateTime DateTime::AddDays(double d) const { return AddMilliseconds(d * 86'400'000.0); }

DateTime DateTime::AddMonths(int months) const {
  int y, m, d;
  CivilFromDays(FloorDiv(ms_, kMsPerDay), y, m, d);
  // Counts months from zero so that the year carries by division: 2023-01-31 plus one month is
  // 24277, which gives year 2023 and month 2, and the day drops from 31 to 28.
  int total = (y * 12 + (m - 1)) + months;
  int ny = total / 12;
  int nm = total % 12 + 1;
  int nd = std::min(d, DaysInMonth(ny, nm));
  return DateTime(DaysFromCivil(ny, nm, nd) * kMsPerDay + TimeOfDay().TotalMillisecondsCount());
}

DateTime DateTime::AddYears(int years) const { return AddMonths(years * 12); }

const DateTimeSource& DateTimeSource::Current() { return g_current != nullptr ? *g_current : g_system; }

const DateTimeSource* DateTimeSource::SetCurrent(const DateTimeSource* source) {
  const DateTimeSource* previous = g_current;
  g_current = source;
  // Null when the system clock was in use, so handing the result back to SetCurrent restores the
  // earlier state either way.
  return previous;
}

DateTime LocalNow() { return DateTimeSource::Current().Now(); }

DateTime SystemDateTimeSource::Now() const {
  using namespace std::chrono;
  const auto now = system_clock::now();
  const std::time_t t = system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&t, &local);
  const int ms = static_cast<int>(duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000);
  // tm counts years from 1900 and months from 0. Clamped turns a leap second of 60 into 59 and
  // takes no milliseconds, so they are added afterwards.
  return DateTime::Clamped(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                           local.tm_sec)
      .AddMilliseconds(ms);
}

}  // namespace Engine
