// The race screen's per-second and per-frame work.
//   RaceRoomToRows: a five-player room as the game server answers it (the room text with its value
//     and every player's metadata as nested JSON text) read into a room and turned into the race
//     page's sorted rows with their rewards. Target: at most 50 µs.
//   RacePageFrame: one frame of the host with the race page shown (five rows, two timers and clock
//     pins, the page's wait for the end of the race) plus one tick of the race timer. Target: at
//     most 50 µs.
#include "engine/host.h"
#include "engine/node.h"
#include "game/data/game_server_manager.h"
#include "game/data/race/rewards.h"
#include "game/modes/race/race_prefab.h"
#include "game/modes/race/rivazezeruverezur.h"
#include "game/modes/race/rivazezeruverezur_rules.h"
#include "game/ui/ui_element.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <ctime>
#include <memory>
#include <string>

namespace {

using Fenra::Database::GameServerManager;
using Fenra::UI::Modules::RoomData;

constexpr const char* kOwnId = "me";

// A running room created `ago` seconds before now, in the server's form.
std::string RoomReply(std::int64_t ago) {
  nlohmann::ordered_json players = nlohmann::ordered_json::array();
  const char* ids[] = {kOwnId, "p2", "p3", "p4", "p5"};
  const int scores[] = {12, 30, 5, 30, 0};
  const int finished[] = {-1, 1, -1, 0, -1};
  for (int i = 0; i < 5; ++i) {
    const nlohmann::ordered_json metadata = {{"username", std::string("Player ") + std::to_string(i)},
                                             {"country", "English"},
                                             {"avatarIndex", std::to_string(i + 2)},
                                             {"vip", "0"},
                                             {"rankID", i},
                                             {"perfectCount", 10 * i}};
    players.push_back({{"userId", ids[i]},
                       {"score", scores[i]},
                       {"hasShowResult", 0},
                       {"metadata", metadata.dump()},
                       {"completedRank", finished[i]}});
  }
  const nlohmann::ordered_json value = {{"duration", 3600}, {"maxPlayerCount", 5}, {"playerCount", 5},
                                        {"status", 1},      {"maxScore", 30},      {"players", players}};
  const std::time_t created = std::time(nullptr) - ago;
  std::tm fields{};
  ::gmtime_r(&created, &fields);
  char createTime[32];
  std::strftime(createTime, sizeof createTime, "%Y-%m-%dT%H:%M:%SZ", &fields);
  const nlohmann::ordered_json room = {{"collection", "tournament_rooms"}, {"key", "room-1"},
                                       {"user_id", "system"},             {"create_time", createTime},
                                       {"value", value.dump()}};
  return room.dump();
}

void BM_RaceRoomToRows(benchmark::State& state) {
  const std::string reply = RoomReply(600);
  Fenra::UI::Modules::Rewards rewards;
  rewards.Initialize("200/250|100/150|50/50|0/0|0/0");
  for (auto _ : state) {
    std::optional<RoomData> room =
        GameServerManager::ConvertToRoomData(reply, kOwnId, GameServerManager::DefaultAvatarCount);
    auto rows = Fenra::UI::Modules::RaceRules::RaceRows(*room->valueClass, rewards);
    benchmark::DoNotOptimize(rows);
  }
}
BENCHMARK(BM_RaceRoomToRows)->Unit(benchmark::kMicrosecond);

void BM_RacePageFrame(benchmark::State& state) {
  auto host = std::make_unique<Engine::Host>(std::make_unique<Engine::ManualFrameClock>());
  const Fenra::UI::Modules::RaceParts parts = Fenra::UI::Modules::BuildRaceScreen(&host->SceneRoot());
  Fenra::UI::Modules::RivaZezEruverezur* module = parts.module;
  module->rewards.Initialize("200/250|100/150|50/50|0/0|0/0");
  module->roomData = GameServerManager::ConvertToRoomData(RoomReply(600), kOwnId, GameServerManager::DefaultAvatarCount);
  host->Step(1.0 / 60.0);
  module->StartTask(module->ShowRacePage());
  host->Advance(2.0);
  if (!parts.racePage->IsActive()) {
    state.SkipWithError("the race page did not show");
    return;
  }
  for (auto _ : state) {
    module->TimerTick();
    host->Step(1.0 / 60.0);
  }
}
BENCHMARK(BM_RacePageFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
