/*
 * Describes the JSON form of Player once, in the kPlayer table, which the writer, the value reader
 * and the stream reader share, so a change to the table reaches all three.
 */
#include "game/data/race/player.h"

#include "game/data/race/race_json.h"

namespace Fenra::UI::Modules {
namespace {

using JsonFields::JsonTextKey;
using JsonFields::Key;

// The quoted names are the JSON keys and are independent of the member names. metadata has its own
// key kind because the field holds JSON text.
constexpr auto kPlayer = JsonFields::Fields("Player", Key("userId", &Player::userId), Key("score", &Player::score),
                                            Key("hasShowResult", &Player::hasShowResult),
                                            JsonTextKey("metadata", &Player::metadata),
                                            Key("completedRank", &Player::completedRank), Key("rank", &Player::rank));

}  // namespace

void to_json(nlohmann::ordered_json& j, const Player& value) { JsonFields::Write<RaceJson::Codec>(j, value, kPlayer); }

void from_json(const nlohmann::ordered_json& j, Player& value) { JsonFields::Read<RaceJson::Codec>(j, value, kPlayer); }

void ReadJson(JsonReader& in, Player& value) { JsonFields::ReadFrom<RaceJson::Codec>(in, value, kPlayer); }

}  // namespace Fenra::UI::Modules
