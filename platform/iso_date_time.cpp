/*
 * Writes and reads date-times of fixed width, where each field has a set position. Reading checks
 * the length, then the separators, then the digits, and hands the seven numbers to DateTime::Make.
 */
#include "platform/iso_date_time.h"

#include <fmt/format.h>

namespace Platform {
namespace {

// Reads exactly `digits` decimal digits at `at`.
std::optional<int> Digits(std::string_view text, std::size_t at, std::size_t digits) {
  if (at + digits > text.size()) return std::nullopt;
  int value = 0;
  for (std::size_t i = at; i < at + digits; ++i) {
    const char c = text[i];
    // Signs and spaces fail too, so "+5" or " 5" is not taken for a two-digit field.
    if (c < '0' || c > '9') return std::nullopt;
    // For "42" the value goes from 0 to 4 to 42. The fields have at most four digits, so an int
    // cannot overflow.
    value = value * 10 + (c - '0');
  }
  return value;
}

}  // namespace

std::string FormatIsoDateTime(const Engine::DateTime& time, bool withMilliseconds) {
  std::string text = fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}", time.Year(), time.Month(), time.Day(),
                                 time.Hour(), time.Minute(), time.Second());
  if (withMilliseconds) text += fmt::format(".{:03}", time.Millisecond());
  return text;
}

std::optional<Engine::DateTime> ParseIsoDateTime(std::string_view text) {
  // 0123456789012345678
  // YYYY-MM-DDTHH:MM:SS
  if (text.size() != 19 && text.size() != 23) return std::nullopt;
  // Indexing up to 16 relies on the length check above.
  if (text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' || text[16] != ':') return std::nullopt;
  const auto year = Digits(text, 0, 4);
  const auto month = Digits(text, 5, 2);
  const auto day = Digits(text, 8, 2);
  const auto hour = Digits(text, 11, 2);
  const auto minute = Digits(text, 14, 2);
  const auto second = Digits(text, 17, 2);
  // Starts at 0 so that the 19-character form passes the test below; with ".250" at the end it
  // becomes 250.
  std::optional<int> millisecond = 0;
  if (text.size() == 23) millisecond = text[19] == '.' ? Digits(text, 20, 3) : std::nullopt;
  if (!year || !month || !day || !hour || !minute || !second || !millisecond) return std::nullopt;
  // Digits checks form, not range: a month of 13 gets as far as this call.
  return Engine::DateTime::Make(*year, *month, *day, *hour, *minute, *second, *millisecond);
}

}  // namespace Platform
