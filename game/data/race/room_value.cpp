#include "game/data/race/room_value.h"

#include "game/data/game_server_manager.h"
#include "game/data/race/race_json.h"

#include <algorithm>

namespace Fenra::UI::Modules {
namespace {

// A runner is placed behind every finisher whose finishing index is below the target minus 10.
constexpr std::int64_t kRunnerPenalty = 10;

std::int64_t RaceKey(const Player& player) {
  const std::int64_t penalty = player.completedRank == -1 ? kRunnerPenalty : player.completedRank;
  return static_cast<std::int64_t>(player.score) - penalty;
}

}  // namespace

std::vector<std::shared_ptr<Player>> RoomValue::orderedPlayers() {
  std::vector<std::shared_ptr<Player>> ordered;
  ordered.reserve(players.size());
  for (const auto& player : players) {
    if (player) ordered.push_back(player);
  }
  std::stable_sort(ordered.begin(), ordered.end(),
                   [](const auto& a, const auto& b) { return RaceKey(*a) > RaceKey(*b); });
  for (std::size_t i = 0; i < ordered.size(); ++i) ordered[i]->rank = static_cast<std::int32_t>(i);
  return ordered;
}

std::shared_ptr<Player> RoomValue::MyPlayerData() {
  const auto* manager = Database::GameServerManager::Instance();
  if (manager == nullptr || !manager->Account().has_value()) return nullptr;
  return MyPlayerData(manager->Account()->userId);
}

std::shared_ptr<Player> RoomValue::MyPlayerData(const std::string& ownUserId) {
  if (ownUserId.empty()) return nullptr;
  for (const auto& player : orderedPlayers()) {
    if (player->userId == ownUserId) return player;
  }
  return nullptr;
}

void to_json(nlohmann::ordered_json& j, const RoomValue& value) {
  j = nlohmann::ordered_json::object();
  j["duration"] = value.duration;
  j["maxPlayerCount"] = value.maxPlayerCount;
  j["playerCount"] = value.playerCount;
  j["status"] = value.status;
  j["maxScore"] = value.maxScore;
  auto players = nlohmann::ordered_json::array();
  for (const auto& player : value.players) {
    if (player) players.push_back(*player);
  }
  j["players"] = std::move(players);
}

void from_json(const nlohmann::ordered_json& j, RoomValue& value) {
  RaceJson::RequireObject(j, "RoomValue");
  RaceJson::ReadInt(j, "duration", value.duration);
  RaceJson::ReadInt(j, "maxPlayerCount", value.maxPlayerCount);
  RaceJson::ReadInt(j, "playerCount", value.playerCount);
  RaceJson::ReadInt(j, "status", value.status);
  RaceJson::ReadInt(j, "maxScore", value.maxScore);
  value.players.clear();
  const auto found = j.find("players");
  if (found == j.end() || found->is_null()) return;
  if (!found->is_array()) {
    throw nlohmann::json::type_error::create(302, std::string("players: list expected, but is ") + found->type_name(),
                                             &*found);
  }
  for (const auto& item : *found) {
    if (item.is_null()) continue;
    auto player = std::make_shared<Player>();
    from_json(item, *player);
    value.players.push_back(std::move(player));
  }
}

}  // namespace Fenra::UI::Modules
