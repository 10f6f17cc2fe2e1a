#pragma once

#include "engine/date_time.h"
#include "game/data/race/room_value.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace Fenra {
class JsonReader;
}  // namespace Fenra

namespace Fenra::UI::Modules {

// One race room as the game server returns it, with what the client derives from it.
//
// JSON keys (both directions): collection, key, user_id, create_time, value. valueClass and
// createDateTime are the client's own (filled by GameServerManager::ConvertToRoomData) and have no
// JSON form. Reading: see race_json.h; `value` may also come as the object itself.
struct RoomData {
  // Server-side collection and owner of the room record; not used by the client.
  std::string collection;
  // Sent back with every score and result call. Empty: no room. "new": the client's placeholder
  // for "the player has no room yet", never sent to the server.
  std::string key;
  std::string user_id;
  // When the room was created (the race start): an RFC 3339 / ISO 8601 date-time.
  std::string create_time;
  // The room itself: JSON text of a RoomValue.
  std::string value;

  // Parsed from value; none until parsed.
  std::optional<RoomValue> valueClass;
  // Parsed from create_time, in local time (the zone of Engine::LocalNow()), for display.
  Engine::DateTime createDateTime;
  // Parsed from create_time, in UTC: what the race's end is counted from.
  Engine::DateTime createUtcDateTime;

  // The key of the placeholder room meaning "no room yet".
  static constexpr std::string_view NewRoomKey = "new";

  // The race's end: createUtcDateTime plus the duration, in UTC, so that a change of the local
  // zone or of daylight saving time never moves it.
  Engine::DateTime tournamentEndUtcTime() const;
  // The race's end in local time; the current local time when the room has no parsed value.
  Engine::DateTime tournamentEndTime() const;
  // From now to the race's end, counted in UTC (negative once it is over); zero when the room has
  // no parsed value.
  Engine::TimeSpan TimeLeft() const;
  // A key, a parsed value and an end before now, compared in UTC.
  bool HasCompleted() const;

  // The current local time (Engine::LocalNow()) in UTC, through the process's time zone (TZ).
  static Engine::DateTime UtcNow();
  // A local date-time of the process's zone in UTC, and back. A local time that a daylight-saving
  // change skips or repeats is taken as the C library's mktime takes it.
  static Engine::DateTime LocalToUtc(Engine::DateTime local);
  static Engine::DateTime UtcToLocal(Engine::DateTime utc);

  // The room the race starts with: no key, a parsed value with status READY, duration 0,
  // maxScore 0 and no players.
  static RoomData Empty();

  // A creation time as local time. Accepted: "YYYY-MM-DD", 'T' (or 't' or a space), "HH:MM:SS",
  // an optional fraction of any length (milliseconds kept), then "Z", "+HH:MM", "-HH:MM", "+HHMM"
  // or nothing. A time with a zone is converted to the local zone; one without is taken as local
  // time already. None for anything else, or a date-time that does not exist.
  static std::optional<Engine::DateTime> ParseCreateTime(std::string_view text);
  // The same text as a UTC date-time: a time with a zone is moved by its offset, one without is
  // taken as local time and converted.
  static std::optional<Engine::DateTime> ParseCreateUtcTime(std::string_view text);

  // The creation time in both forms above, read once.
  struct CreateTimes {
    Engine::DateTime local;
    Engine::DateTime utc;
  };
  static std::optional<CreateTimes> ParseCreateTimes(std::string_view text);
};

void to_json(nlohmann::ordered_json& j, const RoomData& value);
void from_json(const nlohmann::ordered_json& j, RoomData& value);
// Reads the next value of the reader into a fresh record, by the same rules as from_json.
void ReadJson(JsonReader& in, RoomData& value);

}  // namespace Fenra::UI::Modules
