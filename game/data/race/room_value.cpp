/*
 * Ranks the players of a room and finds the player's own entry in that ranking. Each lookup with a
 * known id goes through orderedPlayers, so it sorts again and rewrites the rank of every player
 * object, which other holders of those objects see too. The JSON functions share one field list.
 */
#include "game/data/race/room_value.h"

#include "game/data/game_server_manager.h"
#include "game/data/race/race_json.h"

#include <algorithm>

namespace Fenra::UI::Modules {
namespace {

// A runner is placed behind every finisher whose finishing index is below the target minus 10.
constexpr std::int64_t kRunnerPenalty = 10;

// A completedRank of -1 marks a runner: with score 5 its key is 5 - 10 = -5, while a finisher with
// score 5 and completedRank 1 gets 4. The 64-bit type keeps the subtraction from overflowing.
std::int64_t RaceKey(const Player& player) {
  const std::int64_t penalty = player.completedRank == -1 ? kRunnerPenalty : player.completedRank;
  return static_cast<std::int64_t>(player.score) - penalty;
}

using JsonFields::Key;

constexpr auto kRoomValue = JsonFields::Fields(
    "RoomValue", Key("duration", &RoomValue::duration), Key("maxPlayerCount", &RoomValue::maxPlayerCount),
    Key("playerCount", &RoomValue::playerCount), Key("status", &RoomValue::status),
    Key("maxScore", &RoomValue::maxScore), Key("players", &RoomValue::players));

}  // namespace

std::vector<std::shared_ptr<Player>> RoomValue::orderedPlayers() {
  std::vector<std::shared_ptr<Player>> ordered;
  ordered.reserve(players.size());
  for (const auto& player : players) {
    // Null entries are dropped here because the sort and the id lookup dereference every element.
    if (player) ordered.push_back(player);
  }
  std::stable_sort(ordered.begin(), ordered.end(),
                   [](const auto& a, const auto& b) { return RaceKey(*a) > RaceKey(*b); });
  // Ranks start at 0 for the leader.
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
  JsonFields::Write<RaceJson::Codec>(j, value, kRoomValue);
}

void from_json(const nlohmann::ordered_json& j, RoomValue& value) {
  JsonFields::Read<RaceJson::Codec>(j, value, kRoomValue);
}

void ReadJson(JsonReader& in, RoomValue& value) { JsonFields::ReadFrom<RaceJson::Codec>(in, value, kRoomValue); }

}  // namespace Fenra::UI::Modules
