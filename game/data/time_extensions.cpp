/*
 * Turns slash-separated date texts into TimeData fields and back, and prints time spans for
 * display. Reading is all or nothing: ParseParts gives no numbers at all when one part fails, and
 * ToTimeData then falls back to the current local time. ToTimeData corrects a day that is too
 * large, while other out-of-range fields stay in TimeData until ToDateTime clamps them. The span
 * functions share Part for padding and keep no state.
 */
#include "game/data/time_extensions.h"

#include "engine/log.h"

#include <charconv>
#include <cstdint>
#include <optional>
#include <vector>

#include <fmt/format.h>

namespace Fenra::Extensions::Database::ExtensionMethods {
namespace {

bool IsWhite(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// A decimal 32-bit integer with optional surrounding white space and a leading sign.
std::optional<std::int32_t> ParseInt(std::string_view part) {
  while (!part.empty() && IsWhite(part.front())) part.remove_prefix(1);
  while (!part.empty() && IsWhite(part.back())) part.remove_suffix(1);
  bool negative = false;
  // One sign at most is taken, so "+-5" and "- 5" fail in the digit loop, and a lone "-" is empty
  // by the check below.
  if (!part.empty() && (part.front() == '+' || part.front() == '-')) {
    negative = part.front() == '-';
    part.remove_prefix(1);
  }
  if (part.empty()) return std::nullopt;
  std::int64_t value = 0;
  for (const char c : part) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
    // Stopping inside the loop keeps a long run of digits from overflowing the 64-bit value.
    // 2147483648 itself still passes here so that "-2147483648" can be read; without the minus
    // sign the range check below refuses it.
    if (value > std::int64_t{1} << 31) return std::nullopt;
  }
  if (negative) value = -value;
  if (value > INT32_MAX || value < INT32_MIN) return std::nullopt;
  return static_cast<std::int32_t>(value);
}

std::optional<std::vector<std::int32_t>> ParseParts(std::string_view text) {
  std::vector<std::int32_t> parts;
  while (true) {
    const auto slash = text.find('/');
    // Without a further slash the count is npos, which takes the rest of the text. A trailing
    // slash, as in "2025/12/", leaves an empty last part, and that fails the whole text.
    const auto value = ParseInt(text.substr(0, slash));
    if (!value) return std::nullopt;
    parts.push_back(*value);
    if (slash == std::string_view::npos) return parts;
    text.remove_prefix(slash + 1);
  }
}

// Two digits at least, the sign in front: -5 -> "-05", 123 -> "123".
std::string Part(int value) {
  // Widened before negating, because the smallest int has no positive counterpart in 32 bits.
  if (value < 0) return fmt::format("-{:02}", -static_cast<std::int64_t>(value));
  return fmt::format("{:02}", value);
}

}  // namespace

TimeData ToTimeData(std::string_view data) {
  const auto parts = data.empty() ? std::nullopt : ParseParts(data);
  if (!parts) {
    Engine::Log::Write(Engine::LogLevel::Error,
                       fmt::format("Wrong String Format: {} - Correct Format : (int) Year/Month/Day/Hour/Minute/Second "
                                   "--> Return DateTime.Now",
                                   data));
    return ToTimeData(Engine::LocalNow());
  }
  const auto field = [&parts](std::size_t i, std::int32_t fallback) { return i < parts->size() ? (*parts)[i] : fallback; };
  TimeData out;
  out.year = field(0, 0);
  out.month = field(1, 1);
  out.day = field(2, 1);
  const int daysInMonth = Engine::DateTime::DaysInMonth(out.year, out.month);
  // Only the upper end is cut: "2025/2/31" gives day 28, while a day of 0 stays 0, which IsCover
  // reads as any day.
  if (out.day > daysInMonth) out.day = daysInMonth;
  out.hour = field(3, 0);
  out.minute = field(4, 0);
  out.second = field(5, 0);
  return out;
}

TimeData ToTimeData(const Engine::DateTime& dateTime) {
  return TimeData{dateTime.Year(), dateTime.Month(), dateTime.Day(), dateTime.Hour(), dateTime.Minute(), dateTime.Second()};
}

std::string ToStringData(const TimeData& timeData) {
  return fmt::format("{}/{}/{}/{}/{}/{}", timeData.year, timeData.month, timeData.day, timeData.hour, timeData.minute,
                     timeData.second);
}

std::string ToStringData(const Engine::DateTime& dateTime) { return ToStringData(ToTimeData(dateTime)); }

Engine::DateTime ToDateTime(const TimeData& timeData) {
  return Engine::DateTime::Clamped(timeData.year, timeData.month, timeData.day, timeData.hour, timeData.minute,
                                   timeData.second);
}

bool IsCover(const TimeData& timeData, const TimeData& targetTimeData) {
  // Zero is a wildcard on the left side only: {0, 12, 25} covers 25 December of every year, but a
  // 0 in the target matches nothing except another 0.
  const auto covers = [](int field, int target) { return field == 0 || field == target; };
  return covers(timeData.year, targetTimeData.year) && covers(timeData.month, targetTimeData.month) &&
         covers(timeData.day, targetTimeData.day);
}

std::string ToMinSecString(Engine::TimeSpan span) { return Part(span.Minutes()) + ":" + Part(span.Seconds()); }

std::string ToHourMinString(Engine::TimeSpan span) { return Part(span.Hours()) + ":" + Part(span.Minutes()); }

std::string ToDayHourString(Engine::TimeSpan span) { return Part(span.Days()) + ":" + Part(span.Hours()); }

std::string ToHourMinSecString(Engine::TimeSpan span) {
  return Part(span.Hours()) + ":" + Part(span.Minutes()) + ":" + Part(span.Seconds());
}

std::string ToDayHourMinString(Engine::TimeSpan span) {
  return Part(span.Days()) + ":" + Part(span.Hours()) + ":" + Part(span.Minutes());
}

std::string ToDynamicTimeString(Engine::TimeSpan span) {
  const double totalHours = span.TotalHours();
  // Chosen by the total, not by the hours component, which is 0 again at exactly one day. So 59
  // min 59 s gives "59:59", one hour "01:00:00", and 49 hours "02:01".
  if (totalHours < 1.0) return ToMinSecString(span);
  if (totalHours >= 24.0) return ToDayHourString(span);
  return ToHourMinSecString(span);
}

}  // namespace Fenra::Extensions::Database::ExtensionMethods
