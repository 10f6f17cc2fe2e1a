#include "game/data/race/player.h"

#include "game/data/race/race_json.h"

namespace Fenra::UI::Modules {

void to_json(nlohmann::ordered_json& j, const Player& value) {
  j = nlohmann::ordered_json::object();
  j["userId"] = value.userId;
  j["score"] = value.score;
  j["hasShowResult"] = value.hasShowResult;
  j["metadata"] = value.metadata;
  j["completedRank"] = value.completedRank;
  j["rank"] = value.rank;
}

void from_json(const nlohmann::ordered_json& j, Player& value) {
  RaceJson::RequireObject(j, "Player");
  RaceJson::ReadText(j, "userId", value.userId);
  RaceJson::ReadInt(j, "score", value.score);
  RaceJson::ReadInt(j, "hasShowResult", value.hasShowResult);
  RaceJson::ReadJsonText(j, "metadata", value.metadata);
  RaceJson::ReadInt(j, "completedRank", value.completedRank);
  RaceJson::ReadInt(j, "rank", value.rank);
}

}  // namespace Fenra::UI::Modules
