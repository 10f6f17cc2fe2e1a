#pragma once

#include "game/data/race/player.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Fenra {
class JsonReader;
}  // namespace Fenra

namespace Fenra::UI::Modules {

// The state of a race room, carried as JSON text in RoomData::value.
//
// Players are shared: orderedPlayers hands out the same objects as `players`, so the places it
// writes are seen through either list (and through every copy of the room).
//
// JSON keys: duration, maxPlayerCount, playerCount, status, maxScore, players. Reading: see
// race_json.h; a missing or null players list reads as empty, a null entry in it is skipped.
struct RoomValue {
  // Length of the race in seconds, counted from the room's creation.
  std::int32_t duration = 0;
  // Capacity and head count as the server keeps them; the client does not read them.
  std::int32_t maxPlayerCount = 0;
  std::int32_t playerCount = 0;
  // A ::RoomStatus value (game/data/enums.h).
  std::int32_t status = 0;
  // Perfect answers needed to finish.
  std::int32_t maxScore = 0;
  // In the server's order.
  std::vector<std::shared_ptr<Player>> players;

  // The players in race order, and every player's rank set to its index in that order: sorted by
  // score minus a penalty (10 while running, the finishing order once finished), highest first;
  // equal keys keep the order of `players`.
  std::vector<std::shared_ptr<Player>> orderedPlayers();

  // The player's own entry (its userId equals the own account id of the game-server client),
  // taken from orderedPlayers so its rank is fresh; null when absent or when no account is known.
  std::shared_ptr<Player> MyPlayerData();
  // The same for a given own account id (null for an empty id).
  std::shared_ptr<Player> MyPlayerData(const std::string& ownUserId);
};

void to_json(nlohmann::ordered_json& j, const RoomValue& value);
void from_json(const nlohmann::ordered_json& j, RoomValue& value);
// Reads the next value of the reader into a fresh record, by the same rules as from_json.
void ReadJson(JsonReader& in, RoomValue& value);

}  // namespace Fenra::UI::Modules
