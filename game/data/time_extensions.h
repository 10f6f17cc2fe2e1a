#pragma once

#include "engine/date_time.h"
#include "game/data/classes.h"

#include <string>
#include <string_view>

// Date texts, TimeData and the on-screen texts of time spans.
//
// Date text: year/month/day/hour/minute/second as decimal integers without leading zeros, e.g.
// "2025/12/31/23/5/9". A shorter text is read from the left with the missing fields defaulted
// (month 1, day 1, hour 0, minute 0, second 0).
namespace Fenra::Extensions::Database::ExtensionMethods {

using Fenra::Classes::TimeData;

// Reads a date text. Each "/"-separated part must be a decimal integer (surrounding white space and
// a sign allowed, nothing else, within 32 bits); a day beyond the month's length becomes its last
// day; parts beyond the sixth are ignored. A malformed or empty text logs an error and gives the
// current local date-time's fields.
TimeData ToTimeData(std::string_view data);
TimeData ToTimeData(const Engine::DateTime& dateTime);
std::string ToStringData(const TimeData& timeData);
std::string ToStringData(const Engine::DateTime& dateTime);
// The date-time of the fields. Fields out of range (month 13, day 40, hour 25...) are clamped into
// range rather than failing.
Engine::DateTime ToDateTime(const TimeData& timeData);
// Whether each of year, month and day of timeData is 0 ("any") or equals targetTimeData's.
bool IsCover(const TimeData& timeData, const TimeData& targetTimeData);

// Span texts: the span's components (not totals), at least two digits each, joined by ":".
std::string ToMinSecString(Engine::TimeSpan span);
std::string ToHourMinString(Engine::TimeSpan span);
std::string ToDayHourString(Engine::TimeSpan span);
std::string ToHourMinSecString(Engine::TimeSpan span);
std::string ToDayHourMinString(Engine::TimeSpan span);
// Below one hour in total: minutes:seconds; from 24 hours: days:hours; else hours:minutes:seconds.
std::string ToDynamicTimeString(Engine::TimeSpan span);

}  // namespace Fenra::Extensions::Database::ExtensionMethods
