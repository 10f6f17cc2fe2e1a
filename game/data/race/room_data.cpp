/*
 * Turns a room's creation text into local and UTC times, and derives the race's end and remaining
 * time from the UTC one. Both public parsers go through ParseCreateTimes, which reads the text
 * once and fills in the missing form with LocalToUtc or UtcToLocal. The end-time methods use
 * createUtcDateTime and valueClass, which must have been filled beforehand; reading the JSON does
 * not set them. The JSON functions at the end share one field list.
 */
#include "game/data/race/room_data.h"

#include "game/data/enums.h"
#include "game/data/race/race_json.h"

#include <chrono>
#include <ctime>

namespace Fenra::UI::Modules {
namespace {

// Reads exactly `count` decimal digits at pos.
bool Digits(std::string_view text, std::size_t& pos, int count, int& out) {
  // The length is checked before any character is read, and pos and out change only on success. A
  // sign or space fails the digit test.
  if (pos + static_cast<std::size_t>(count) > text.size()) return false;
  int value = 0;
  for (int i = 0; i < count; ++i) {
    const char c = text[pos + static_cast<std::size_t>(i)];
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  pos += static_cast<std::size_t>(count);
  out = value;
  return true;
}

bool Expect(std::string_view text, std::size_t& pos, char c) {
  if (pos >= text.size() || text[pos] != c) return false;
  ++pos;
  return true;
}

// Seconds since the Unix epoch of a UTC calendar date-time (fields already validated).
std::int64_t UnixSeconds(int year, int month, int day, int hour, int minute, int second) {
  using namespace std::chrono;
  const sys_days date = year_month_day{std::chrono::year{year}, std::chrono::month{static_cast<unsigned>(month)},
                                       std::chrono::day{static_cast<unsigned>(day)}};
  // The date counts whole days since 1970-01-01, so 1970-01-02 00:00:01 gives 1 * 86400 + 1 =
  // 86401.
  return static_cast<std::int64_t>(date.time_since_epoch().count()) * 86400 + hour * 3600 + minute * 60 + second;
}

using JsonFields::JsonTextKey;
using JsonFields::Key;

// Writing and both ways of reading use this list, so a field added to RoomData has no JSON form
// until it is entered here.
constexpr auto kRoomData = JsonFields::Fields("RoomData", Key("collection", &RoomData::collection),
                                              Key("key", &RoomData::key), Key("user_id", &RoomData::user_id),
                                              Key("create_time", &RoomData::create_time),
                                              JsonTextKey("value", &RoomData::value));

}  // namespace

Engine::DateTime RoomData::tournamentEndUtcTime() const {
  // Without a parsed value the end equals the creation time, which is why the other methods test
  // valueClass before they rely on it.
  return createUtcDateTime.AddSeconds(valueClass.has_value() ? valueClass->duration : 0);
}

Engine::DateTime RoomData::tournamentEndTime() const {
  if (!valueClass.has_value()) return Engine::LocalNow();
  return UtcToLocal(tournamentEndUtcTime());
}

Engine::TimeSpan RoomData::TimeLeft() const {
  if (!valueClass.has_value()) return {};
  return tournamentEndUtcTime() - UtcNow();
}

bool RoomData::HasCompleted() const {
  // The comparison is strict: at the exact end time the race does not yet count as completed.
  return !key.empty() && valueClass.has_value() && tournamentEndUtcTime() < UtcNow();
}

// Derived from LocalNow rather than read from a second clock, so local and UTC times follow the
// same source.
Engine::DateTime RoomData::UtcNow() { return LocalToUtc(Engine::LocalNow()); }

Engine::DateTime RoomData::LocalToUtc(Engine::DateTime local) {
  // mktime reads the zone afresh, so a changed TZ is followed.
  std::tm fields{};
  // std::tm counts years from 1900 and months from 0, so March 2024 becomes 124 and 2.
  fields.tm_year = local.Year() - 1900;
  fields.tm_mon = local.Month() - 1;
  fields.tm_mday = local.Day();
  fields.tm_hour = local.Hour();
  fields.tm_min = local.Minute();
  fields.tm_sec = local.Second();
  // A negative value makes mktime work out for itself whether daylight saving applies; 0 would
  // declare standard time and shift summer times.
  fields.tm_isdst = -1;
  const std::time_t instant = std::mktime(&fields);
  std::tm utc{};
  // When the conversion fails, the input comes back unchanged, so callers get no error.
  if (instant == static_cast<std::time_t>(-1) || ::gmtime_r(&instant, &utc) == nullptr) return local;
  // std::tm has no milliseconds, so they are carried over from the input.
  return Engine::DateTime::Make(utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec,
                                local.Millisecond())
      .value_or(local);
}

Engine::DateTime RoomData::UtcToLocal(Engine::DateTime utc) {
  // localtime_r need not read the zone again by itself.
  ::tzset();
  const auto instant = static_cast<std::time_t>(
      UnixSeconds(utc.Year(), utc.Month(), utc.Day(), utc.Hour(), utc.Minute(), utc.Second()));
  std::tm fields{};
  if (::localtime_r(&instant, &fields) == nullptr) return utc;
  return Engine::DateTime::Make(fields.tm_year + 1900, fields.tm_mon + 1, fields.tm_mday, fields.tm_hour,
                                fields.tm_min, fields.tm_sec, utc.Millisecond())
      .value_or(utc);
}

RoomData RoomData::Empty() {
  RoomData room;
  // The value must be present, since tournamentEndTime and TimeLeft treat a room without one
  // differently.
  room.valueClass = RoomValue{};
  room.valueClass->status = static_cast<int>(RoomStatus::READY);
  return room;
}

namespace {

// The fields of a creation time and its zone's offset from UTC in seconds (none: no zone given).
struct CreateTime {
  Engine::DateTime fields;
  // None differs from 0: "Z" gives 0 and means UTC, while none makes ParseCreateTimes take the
  // fields as local time.
  std::optional<int> offsetSeconds;
};

std::optional<CreateTime> ReadCreateTime(std::string_view text) {
  std::size_t pos = 0;
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, millisecond = 0;
  if (!Digits(text, pos, 4, year) || !Expect(text, pos, '-') || !Digits(text, pos, 2, month) ||
      !Expect(text, pos, '-') || !Digits(text, pos, 2, day)) {
    return std::nullopt;
  }
  if (pos >= text.size() || (text[pos] != 'T' && text[pos] != 't' && text[pos] != ' ')) return std::nullopt;
  ++pos;
  if (!Digits(text, pos, 2, hour) || !Expect(text, pos, ':') || !Digits(text, pos, 2, minute) ||
      !Expect(text, pos, ':') || !Digits(text, pos, 2, second)) {
    return std::nullopt;
  }
  if (pos < text.size() && text[pos] == '.') {
    ++pos;
    const std::size_t start = pos;
    int scale = 100;
    while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
      // The scale runs 100, 10, 1, then 0, so ".5" gives 500 and ".1234" gives 123: further digits
      // are consumed but add nothing, and the value is cut, not rounded.
      millisecond += (text[pos] - '0') * scale;
      scale /= 10;
      ++pos;
    }
    // A point must be followed by at least one digit.
    if (pos == start) return std::nullopt;
  }
  // Validates the fields (month, day of month, hour, ...).
  const auto fields = Engine::DateTime::Make(year, month, day, hour, minute, second, millisecond);
  if (!fields.has_value()) return std::nullopt;
  if (pos == text.size()) return CreateTime{*fields, std::nullopt};

  int offsetSeconds = 0;
  if (text[pos] == 'Z' || text[pos] == 'z') {
    ++pos;
  } else if (text[pos] == '+' || text[pos] == '-') {
    const int sign = text[pos] == '-' ? -1 : 1;
    ++pos;
    int offsetHours = 0, offsetMinutes = 0;
    if (!Digits(text, pos, 2, offsetHours)) return std::nullopt;
    if (pos < text.size() && text[pos] == ':') ++pos;
    if (!Digits(text, pos, 2, offsetMinutes)) return std::nullopt;
    if (offsetHours > 23 || offsetMinutes > 59) return std::nullopt;
    // The sign covers hours and minutes together: "-05:30" gives -(18000 + 1800) = -19800.
    offsetSeconds = sign * (offsetHours * 3600 + offsetMinutes * 60);
  } else {
    return std::nullopt;
  }
  // Anything left after the zone, even a space, makes the whole text invalid.
  if (pos != text.size()) return std::nullopt;
  return CreateTime{*fields, offsetSeconds};
}

}  // namespace

std::optional<RoomData::CreateTimes> RoomData::ParseCreateTimes(std::string_view text) {
  const std::optional<CreateTime> read = ReadCreateTime(text);
  if (!read) return std::nullopt;
  if (!read->offsetSeconds) return CreateTimes{read->fields, LocalToUtc(read->fields)};
  // The offset says how far the written time is ahead of UTC, so it is subtracted: 02:00:00 with
  // "+02:00" becomes 00:00:00, and a negative offset moves the time forward.
  const Engine::DateTime utc = read->fields.AddSeconds(-*read->offsetSeconds);
  return CreateTimes{UtcToLocal(utc), utc};
}

std::optional<Engine::DateTime> RoomData::ParseCreateTime(std::string_view text) {
  const std::optional<CreateTimes> times = ParseCreateTimes(text);
  if (!times) return std::nullopt;
  return times->local;
}

std::optional<Engine::DateTime> RoomData::ParseCreateUtcTime(std::string_view text) {
  const std::optional<CreateTimes> times = ParseCreateTimes(text);
  if (!times) return std::nullopt;
  return times->utc;
}

void to_json(nlohmann::ordered_json& j, const RoomData& value) {
  JsonFields::Write<RaceJson::Codec>(j, value, kRoomData);
}

void from_json(const nlohmann::ordered_json& j, RoomData& value) {
  JsonFields::Read<RaceJson::Codec>(j, value, kRoomData);
}

// Reads straight from the reader, without the Json object that from_json needs, through the same
// field list.
void ReadJson(JsonReader& in, RoomData& value) { JsonFields::ReadFrom<RaceJson::Codec>(in, value, kRoomData); }

}  // namespace Fenra::UI::Modules
