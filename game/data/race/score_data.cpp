#include "game/data/race/score_data.h"

#include "game/data/race/race_json.h"

namespace Fenra::UI::Modules {

void to_json(nlohmann::ordered_json& j, const ScoreData& value) {
  j = nlohmann::ordered_json::object();
  j["score"] = value.score;
  j["key"] = value.key;
}

void from_json(const nlohmann::ordered_json& j, ScoreData& value) {
  RaceJson::RequireObject(j, "ScoreData");
  RaceJson::ReadInt(j, "score", value.score);
  RaceJson::ReadText(j, "key", value.key);
}

}  // namespace Fenra::UI::Modules
