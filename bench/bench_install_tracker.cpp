// A recommendation refresh of the install tracker whose list version has not changed, so that the
// list is served from the cache folder: the version file fetched from the data server, the
// installed-apps procedure answered by the game server (nothing installed), the cached list of ten
// apps read, parsed and its paths checked. The main thread waits on the host's queue between
// frames, as a game's main thread would.
//
// The target is the refresh's cost to the app: cpu_ms, the CPU time of every thread of this
// process per refresh, at most 1 ms. Both loopback servers run in a child process, so their work
// is not counted; wall_ms beside it adds the waits for the two answers.
#include "bench/bench_common.h"
#include "bench/server_process.h"
#include "engine/frame_clock.h"
#include "engine/host.h"
#include "engine/log.h"
#include "platform/game_server/curl_client.h"
#include "tests/support/loopback_client.h"
#include "tests/support/loopback_file_server.h"
#include "tests/support/loopback_game_server.h"
#include "tracking/core/install_tracker.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace Core = FenraStudio::FenraTrackingSystem::InstallTracking::Core;
using FenraStudio::FenraTrackingSystem::InstallTracking::Utilities::SessionResult;
using Platform::GameServer::Session;

constexpr int kApps = 10;
constexpr const char* kListPath = "/cross/json/ait_app_10_platform_10_lng_10.json";

// What the servers' process tells this one.
struct ServersReady {
  int gamePort = 0;
  int filePort = 0;
  std::array<char, 128> serverKey{};
  std::array<char, 2048> token{};
};

void Publish(TestSupport::LoopbackFileServer& files) {
  nlohmann::json apps = nlohmann::json::array();
  for (int i = 0; i < kApps; ++i) {
    const std::string id = std::to_string(20 + i * 10);
    apps.push_back({{"AppId", 20 + i * 10},
                    {"AppDisplayName", "App " + id},
                    {"AppIconUrl", "icon" + id + ".png"},
                    {"AppPromotionVideoUrl", "video" + id + ".mp4"},
                    {"TrackerUrl", "https://store.example/app" + id}});
    files.Put("/cross/json/image/icon" + id + ".png", std::string(4096, 'i'));
    files.Put("/cross/json/video/video" + id + ".mp4", std::string(65536, 'v'));
  }
  files.Put("/cross/json/version_tracker_app_10_platform_10_lng_10.json", R"({"Version":"7"})");
  files.Put(kListPath, nlohmann::json{{"RecommendedApps", apps}}.dump());
}

// The game server and the data server in a child process forked before this process starts any
// thread.
const std::optional<ServersReady>& Servers() {
  static const BenchCommon::ServerProcess<ServersReady> process([](ServersReady& ready) -> std::shared_ptr<void> {
    struct Both {
      TestSupport::LoopbackGameServer game;
      TestSupport::LoopbackFileServer files;
      explicit Both(const TestSupport::LoopbackGameServer::Options& options) : game(options) {}
    };
    TestSupport::LoopbackGameServer::Options options;
    options.authTokenLifetime = std::chrono::hours(24);
    auto servers = std::make_shared<Both>(options);
    if (!servers->game.Start() || !servers->files.Start()) return nullptr;
    Publish(servers->files);
    const std::string token =
        servers->game.IssueAuthToken(servers->game.CreateAccount("bench-device-000001")).value_or("");
    ready.gamePort = servers->game.Port();
    ready.filePort = servers->files.Port();
    std::strncpy(ready.serverKey.data(), servers->game.ServerKey().c_str(), ready.serverKey.size() - 1);
    std::strncpy(ready.token.data(), token.c_str(), ready.token.size() - 1);
    return servers;
  });
  return process.Servers();
}

double ProcessCpuSeconds() {
  timespec now{};
  ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

Engine::Task<SessionResult> Ready(SessionResult session) { co_return session; }

template <class T>
T Finish(Engine::Host& host, Engine::Task<T> task) {
  while (!task.IsCompleted()) {
    host.Queue().WaitForAction(std::chrono::seconds(1));
    host.Step(0.0);
  }
  return task.Get();
}

void BM_CachedRecommendationRefresh(benchmark::State& state) {
  const std::optional<ServersReady>& servers = Servers();
  if (!servers.has_value()) {
    state.SkipWithError("the loopback servers did not start");
    return;
  }
  const std::optional<Session> session = Session::FromTokens(servers->token.data(), "", false);
  if (!session.has_value()) {
    state.SkipWithError("no session");
    return;
  }
  BenchCommon::QuietSink quiet;
  Engine::LogSink* previousSink = Engine::Log::SetSink(&quiet);
  const std::filesystem::path data =
      std::filesystem::temp_directory_path() / ("bench-install-tracker-" + std::to_string(::getpid()));
  std::filesystem::remove_all(data);
  ::setenv("TALLYQUEST_DATA_DIR", data.c_str(), 1);

  Engine::Host host(std::make_unique<Engine::ManualFrameClock>());
  Platform::GameServer::CurlClient::Options options;
  options.scheme = "http";
  options.host = "127.0.0.1";
  options.port = servers->gamePort;
  options.serverKey = servers->serverKey.data();
  options.maxRetries = 0;
  Platform::GameServer::CurlClient client(options);
  const std::string dataServer = "http://127.0.0.1:" + std::to_string(servers->filePort) + "/cross/json/";
  Core::InstallTracker tracker(10, &client, [session] { return Ready(*session); }, dataServer);
  std::optional<std::string> version;
  const auto getter = [&version] { return version; };
  const auto setter = [&version](const std::string& text) { version = text; };

  // The first refresh downloads the list and the files and fills the cache.
  const auto first = Finish(host, tracker.GetRecommendedAppsAsync(10, getter, setter));
  if (!first.has_value() || first->size() != static_cast<std::size_t>(kApps)) {
    state.SkipWithError("the first refresh did not fill the cache");
  } else {
    const std::string listPath = Core::InstallTracker::DownloadedDataFilePath() + "ait_app_10_platform_10_lng_10.json";
    const auto listWritten = std::filesystem::last_write_time(listPath);
    const double cpuBefore = ProcessCpuSeconds();
    const auto wallBefore = std::chrono::steady_clock::now();
    for (auto _ : state) {
      auto refreshed = Finish(host, tracker.GetRecommendedAppsAsync(10, getter, setter));
      if (!refreshed.has_value() || refreshed->size() != static_cast<std::size_t>(kApps)) {
        state.SkipWithError("a refresh failed");
        break;
      }
      benchmark::DoNotOptimize(refreshed);
    }
    const double cpu = ProcessCpuSeconds() - cpuBefore;
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallBefore).count();
    state.counters["cpu_ms"] = benchmark::Counter(cpu * 1e3, benchmark::Counter::kAvgIterations);
    state.counters["wall_ms"] = benchmark::Counter(wall * 1e3, benchmark::Counter::kAvgIterations);
    if (std::filesystem::last_write_time(listPath) != listWritten) {
      state.SkipWithError("a refresh wrote the list again instead of serving it from the cache");
    }
  }
  std::filesystem::remove_all(data);
  Engine::Log::SetSink(previousSink);
}
BENCHMARK(BM_CachedRecommendationRefresh)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
