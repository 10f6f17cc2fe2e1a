/*
 * Maps the score payload to and from JSON through one field list, which both functions use.
 */
#include "game/data/race/score_data.h"

#include "game/data/race/race_json.h"

namespace Fenra::UI::Modules {
namespace {

using JsonFields::Key;

// ordered_json keeps keys in insertion order, so the order of entries here matters for the written
// payload.
constexpr auto kScoreData = JsonFields::Fields("ScoreData", Key("score", &ScoreData::score), Key("key", &ScoreData::key),
                                               Key("uploadId", &ScoreData::uploadId));

}  // namespace

void to_json(nlohmann::ordered_json& j, const ScoreData& value) {
  JsonFields::Write<RaceJson::Codec>(j, value, kScoreData);
}

void from_json(const nlohmann::ordered_json& j, ScoreData& value) {
  JsonFields::Read<RaceJson::Codec>(j, value, kScoreData);
}

}  // namespace Fenra::UI::Modules
