// The leaderboard page's work.
//   LeaderboardAnswerToRows: the game server's answer for the Current board (the 30 best entries,
//     each with its owner's metadata as JSON text, and the player's own entry) read into records,
//     ranked by the Current board's rule and filled into the page's rows and the player's row,
//     then laid out (the world rectangle of every part of every row). Target: at most 5 ms.
//   LeaderboardPageFrame: one frame of the host with the page shown at rest (its rows filled, no
//     tab change running). Target: at most 100 µs.
#include "bench/bench_common.h"
#include "engine/host.h"
#include "engine/log.h"
#include "engine/node.h"
#include "engine/ui/rect_transform.h"
#include "game/core/resource_manager.h"
#include "game/data/classes.h"
#include "game/menus/leaderboard/leaderboard.h"
#include "game/menus/leaderboard/leaderboard_prefab.h"
#include "game/menus/leaderboard/leaderboard_tap_menu.h"
#include "game/menus/leaderboard/leaderboard_user_sample.h"
#include "game/ui/ui_element.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace {

using Fenra::Classes::LeaderboardRecord;

constexpr int kServerRows = 30;
constexpr const char* kOwnId = "me";

LeaderboardRecord Answered(int rank, std::string owner, int score, int perfect) {
  LeaderboardRecord record;
  record.rank = rank;
  record.score = score;
  record.ownerID = std::move(owner);
  record.username = "user" + std::to_string(rank);
  const std::string metadata = nlohmann::ordered_json{{"username", "<b>Player</b> " + std::to_string(rank)},
                                                      {"country", "English"},
                                                      {"avatarIndex", std::to_string(rank % 20)},
                                                      {"vip", "0"},
                                                      {"rankID", 3},
                                                      {"perfectCount", perfect}}
                                   .dump();
  record.metadata.assign(metadata.begin(), metadata.end());
  return record;
}

// The server's answer as the game-server manager receives it: metadata not yet read.
std::vector<LeaderboardRecord> ServerAnswer() {
  std::vector<LeaderboardRecord> list;
  for (int i = 0; i < kServerRows; ++i) {
    list.push_back(Answered(i + 1, i == 12 ? kOwnId : "owner-" + std::to_string(i), 5000 - 100 * (i / 2), i % 7));
  }
  return list;
}

// The page built on the mode scene's canvas, shown, with its first (failed, serverless) board load
// behind it.
struct PageScene : BenchCommon::ModeScene {
  Fenra::LeaderboardPageParts parts;

  PageScene() {
    host->CreateNode("ResourceManager")->AddComponent<Fenra::ResourceManager>();
    parts = Fenra::BuildLeaderboardPage(canvas);
    host->Step(1.0 / 60.0);
    parts.page->StartTask(parts.page->Show(false));
    StepUntil([this] { return parts.tapMenu->canClick && !parts.tapMenu->waitingAnimation; }, 5.0);
    host->Advance(1.0, 1.0 / 60.0);
  }
};

double LayOut(const Fenra::LeaderboardPageParts& parts) {
  double sum = 0;
  std::vector<Fenra::LeaderboardUserSample*> rows = parts.rows;
  rows.push_back(parts.playerRow);
  for (Fenra::LeaderboardUserSample* row : rows) {
    if (!row->GetNode()->ActiveSelf()) continue;
    for (Engine::Node* part : row->GetNode()->Children()) {
      sum += Engine::UI::RectTransform::Of(part)->WorldRect().width;
    }
  }
  return sum;
}

void BM_LeaderboardAnswerToRows(benchmark::State& state) {
  BenchCommon::QuietSink quiet;
  Engine::LogSink* previousSink = Engine::Log::SetSink(&quiet);
  {
    PageScene scene;
    const std::vector<LeaderboardRecord> answer = ServerAnswer();
    LeaderboardRecord own = Answered(13, "", 4400, 2);
    for (auto _ : state) {
      std::vector<LeaderboardRecord> list = answer;
      for (LeaderboardRecord& record : list) record.ConvertMetaData();
      LeaderboardRecord player = own;
      player.ConvertMetaData();
      scene.parts.page->FillSamples(LeaderboardTab::Current, std::move(list), std::move(player));
      benchmark::DoNotOptimize(LayOut(scene.parts));
    }
    if (!scene.parts.rows.front()->GetNode()->ActiveSelf()) state.SkipWithError("the rows were not filled");
  }
  Engine::Log::SetSink(previousSink);
}
BENCHMARK(BM_LeaderboardAnswerToRows)->Unit(benchmark::kMicrosecond);

void BM_LeaderboardPageFrame(benchmark::State& state) {
  BenchCommon::QuietSink quiet;
  Engine::LogSink* previousSink = Engine::Log::SetSink(&quiet);
  {
    PageScene scene;
    std::vector<LeaderboardRecord> list = ServerAnswer();
    for (LeaderboardRecord& record : list) record.ConvertMetaData();
    LeaderboardRecord player = Answered(13, "", 4400, 2);
    player.ConvertMetaData();
    scene.parts.page->FillSamples(LeaderboardTab::Current, std::move(list), std::move(player));
    if (!scene.parts.page->isActive || !scene.parts.samples->IsActive()) {
      state.SkipWithError("the page did not show");
    } else {
      for (auto _ : state) scene.host->Step(1.0 / 60.0);
    }
  }
  Engine::Log::SetSink(previousSink);
}
BENCHMARK(BM_LeaderboardPageFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
