#pragma once

#include <compare>
#include <cstdint>
#include <optional>

namespace Engine {

// A signed span of time with millisecond resolution. Components (Days, Hours, ...) are the parts of
// the span, not its totals, and carry the span's sign, as in hours:minutes:seconds displays.
class TimeSpan {
 public:
  constexpr TimeSpan() = default;

  static constexpr TimeSpan FromMilliseconds(std::int64_t ms) { return TimeSpan(ms); }
  static constexpr TimeSpan FromSeconds(double s) { return TimeSpan(static_cast<std::int64_t>(s * 1000.0)); }
  static constexpr TimeSpan FromMinutes(double m) { return FromSeconds(m * 60.0); }
  static constexpr TimeSpan FromHours(double h) { return FromSeconds(h * 3600.0); }
  static constexpr TimeSpan FromDays(double d) { return FromSeconds(d * 86400.0); }
  static constexpr TimeSpan FromParts(int days, int hours, int minutes, int seconds, int ms = 0) {
    return TimeSpan(((((static_cast<std::int64_t>(days) * 24 + hours) * 60 + minutes) * 60) + seconds) * 1000 + ms);
  }

  constexpr std::int64_t TotalMillisecondsCount() const { return ms_; }
  constexpr double TotalMilliseconds() const { return static_cast<double>(ms_); }
  constexpr double TotalSeconds() const { return static_cast<double>(ms_) / 1000.0; }
  constexpr double TotalMinutes() const { return TotalSeconds() / 60.0; }
  constexpr double TotalHours() const { return TotalSeconds() / 3600.0; }
  constexpr double TotalDays() const { return TotalSeconds() / 86400.0; }

  constexpr int Days() const { return static_cast<int>(ms_ / 86'400'000); }
  constexpr int Hours() const { return static_cast<int>((ms_ / 3'600'000) % 24); }
  constexpr int Minutes() const { return static_cast<int>((ms_ / 60'000) % 60); }
  constexpr int Seconds() const { return static_cast<int>((ms_ / 1000) % 60); }
  constexpr int Milliseconds() const { return static_cast<int>(ms_ % 1000); }

  constexpr TimeSpan operator+(TimeSpan o) const { return TimeSpan(ms_ + o.ms_); }
  constexpr TimeSpan operator-(TimeSpan o) const { return TimeSpan(ms_ - o.ms_); }
  constexpr TimeSpan operator-() const { return TimeSpan(-ms_); }
  constexpr auto operator<=>(const TimeSpan&) const = default;

 private:
  constexpr explicit TimeSpan(std::int64_t ms) : ms_(ms) {}
  std::int64_t ms_ = 0;
};

enum class DayOfWeek { Sunday = 0, Monday, Tuesday, Wednesday, Thursday, Friday, Saturday };

// A local calendar date-time without a zone, millisecond resolution, years 1 to 9999.
// The default value is 0001-01-01 00:00:00.
class DateTime {
 public:
  constexpr DateTime() = default;

  // The date-time of the given fields, or none when they form no valid date-time.
  static std::optional<DateTime> Make(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                                      int millisecond = 0);
  // Like Make, but out-of-range fields are clamped into range (month to 1..12, day to the month's
  // length, and so on), so the result is always a valid date-time.
  static DateTime Clamped(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);

  static bool IsLeapYear(int year);
  // Days of the month; a month outside 1..12 is clamped into range.
  static int DaysInMonth(int year, int month);

  int Year() const;
  int Month() const;
  int Day() const;
  int Hour() const;
  int Minute() const;
  int Second() const;
  int Millisecond() const;
  DayOfWeek DayOfWeekValue() const;
  // Midnight of the same day.
  DateTime Date() const;
  TimeSpan TimeOfDay() const;

  DateTime Add(TimeSpan span) const;
  DateTime AddMilliseconds(double ms) const;
  DateTime AddSeconds(double s) const;
  DateTime AddMinutes(double m) const;
  DateTime AddHours(double h) const;
  DateTime AddDays(double d) const;
  // Calendar months; the day is clamped to the length of the resulting month.
  DateTime AddMonths(int months) const;
  DateTime AddYears(int years) const;

  TimeSpan operator-(const DateTime& other) const { return TimeSpan::FromMilliseconds(ms_ - other.ms_); }
  DateTime operator+(TimeSpan span) const { return Add(span); }
  DateTime operator-(TimeSpan span) const { return Add(-span); }
  auto operator<=>(const DateTime&) const = default;

  // Milliseconds since 0001-01-01 00:00:00.
  std::int64_t Ticks() const { return ms_; }
  static DateTime FromTicks(std::int64_t ms);

 private:
  explicit DateTime(std::int64_t ms) : ms_(ms) {}
  std::int64_t ms_ = 0;
};

// Where "now" comes from: the system's local clock in the app, a settable clock in tests and
// scripted runs.
class DateTimeSource {
 public:
  virtual ~DateTimeSource() = default;
  virtual DateTime Now() const = 0;

  // The process-wide source. Never null: the system clock until something installs another.
  static const DateTimeSource& Current();
  // Installs a source (not owned); nullptr restores the system clock. Returns the previous one.
  static const DateTimeSource* SetCurrent(const DateTimeSource* source);
};

// The local time of the process.
DateTime LocalNow();

class SystemDateTimeSource final : public DateTimeSource {
 public:
  DateTime Now() const override;
};

// A clock that moves only when told to.
class ManualDateTimeSource final : public DateTimeSource {
 public:
  explicit ManualDateTimeSource(DateTime start) : now_(start) {}
  DateTime Now() const override { return now_; }
  void Set(DateTime now) { now_ = now; }
  void Advance(TimeSpan span) { now_ = now_ + span; }

 private:
  DateTime now_;
};

}  // namespace Engine
