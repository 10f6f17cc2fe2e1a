#pragma once

#include "engine/date_time.h"
#include "game/data/race/room_value.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>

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
  // Parsed from create_time, in local time (the zone of Engine::LocalNow()).
  Engine::DateTime createDateTime;

  // The key of the placeholder room meaning "no room yet".
  static constexpr std::string_view NewRoomKey = "new";

  // createDateTime plus the duration; the current local time when the room has no parsed value.
  Engine::DateTime tournamentEndTime() const;
  // A key, a parsed value and an end time before the current local time.
  bool HasCompleted() const;

  // The room the race starts with: no key, a parsed value with status READY, duration 0,
  // maxScore 0 and no players.
  static RoomData Empty();

  // A creation time as local time. Accepted: "YYYY-MM-DD", 'T' (or 't' or a space), "HH:MM:SS",
  // an optional fraction of any length (milliseconds kept), then "Z", "+HH:MM", "-HH:MM", "+HHMM"
  // or nothing. A time with a zone is converted to the local zone; one without is taken as local
  // time already. None for anything else, or a date-time that does not exist.
  static std::optional<Engine::DateTime> ParseCreateTime(std::string_view text);
};

void to_json(nlohmann::ordered_json& j, const RoomData& value);
void from_json(const nlohmann::ordered_json& j, RoomData& value);

}  // namespace Fenra::UI::Modules
