#pragma once

#include "game/data/classes.h"

#include <cstdint>
#include <string>

namespace Fenra {
class JsonReader;
}  // namespace Fenra

namespace Fenra::UI::Modules {

// One participant of a race room, as the game server lists it.
//
// JSON keys: userId, score, hasShowResult, metadata, completedRank, rank (metaClass is the
// client's own and has no JSON form). Reading: see race_json.h; a missing completedRank reads as
// 0, that is as the first finisher, so the server must always send it (-1 while running).
struct Player {
  // The participant's account id; equal to the own account id for the player's own entry.
  std::string userId;
  // Perfect answers collected in this race.
  std::int32_t score = 0;
  // Kept by the server; the client does not read it.
  std::int32_t hasShowResult = 0;
  // JSON text of the participant's Metadata.
  std::string metadata;
  // Parsed from metadata by the room conversion, or a generated placeholder profile.
  Classes::Metadata metaClass;
  // -1 while the participant has not finished, else its finishing order (0 first).
  std::int32_t completedRank = 0;
  // The place the client computed (0 first); RoomValue::orderedPlayers writes it.
  std::int32_t rank = 0;
};

void to_json(nlohmann::ordered_json& j, const Player& value);
void from_json(const nlohmann::ordered_json& j, Player& value);
// Reads the next value of the reader into a fresh record, by the same rules as from_json.
void ReadJson(JsonReader& in, Player& value);

}  // namespace Fenra::UI::Modules
