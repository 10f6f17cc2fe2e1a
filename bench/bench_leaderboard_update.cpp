// The whole leaderboard update of a finished level (one write, eight deletes, six writes) from the
// data store through the real HTTP client to the loopback game server.
#include "bench/bench_common.h"
#include "engine/host.h"
#include "engine/log.h"
#include "engine/prefs_store.h"
#include "engine/resource_store.h"
#include "game/data/database.h"
#include "game/data/game_server_manager.h"
#include "game/data/wallet.h"
#include "platform/game_server/credential_store.h"
#include "platform/game_server/curl_client.h"
#include "tests/support/fake_device.h"
#include "tests/support/loopback_game_server.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

using BenchCommon::QuietSink;

// Runs frames until the task has finished; the answers arrive from the client's worker thread.
template <class T>
bool Finish(Engine::Host& host, Engine::Task<T>& task) {
  for (long spins = 0; !task.IsCompleted(); ++spins) {
    if (spins > 50'000'000) return false;
    host.Step(0.0);
  }
  return true;
}

void BM_LevelLeaderboardUpdate(benchmark::State& state) {
  QuietSink quiet;
  Engine::Log::SetSink(&quiet);
  const auto dir = std::filesystem::temp_directory_path() / ("tallyquest-bench-lb-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  {
    Engine::PrefsStore prefs;
    Engine::PrefsStore::SetCurrent(&prefs);
    Engine::ResourceStore assets(Engine::ResourceStore::DefaultRoot());
    Engine::ResourceStore::SetCurrent(&assets);
    Platform::CredentialStore credentials(dir / "credentials.json");
    Platform::CredentialStore::SetCurrent(&credentials);
    Fenra::Database::Wallet::Wallet::Unload();
    TestSupport::FakeDevice device;

    TestSupport::LoopbackGameServer server;
    server.Start();
    Platform::GameServer::CurlClient::Options options;
    options.scheme = "http";
    options.host = "127.0.0.1";
    options.port = server.Port();
    options.serverKey = server.ServerKey();
    {
      Platform::GameServer::CurlClient client(options);
      Platform::GameServer::Client::SetCurrent(&client);
      {
        Engine::Host host;
        auto* store = host.CreateNode("Database")->AddComponent<Fenra::Database::Database>();
        auto* gameServer = host.CreateNode("GameServerManager")->AddComponent<Fenra::Database::GameServerManager>();
        gameServer->unixTimeSource = [&server] { return server.Now(); };
        auto login = gameServer->Initialize();
        if (!Finish(host, login) || !login.Get().Ok()) state.SkipWithError("login failed");
        int score = 100;
        for (auto _ : state) {
          auto update = store->UpdateLeaderboard(Enums::GameMode::GameMode::Main, "", score++);
          if (!Finish(host, update) || !update.Get().Ok()) {
            state.SkipWithError("the update failed");
            break;
          }
        }
        state.counters["steps"] = static_cast<double>(store->LastLeaderboardSteps().size());
      }
      Platform::GameServer::Client::SetCurrent(nullptr);
    }
    server.Stop();
    Platform::CredentialStore::SetCurrent(nullptr);
    Engine::ResourceStore::SetCurrent(nullptr);
    Engine::PrefsStore::SetCurrent(nullptr);
    Fenra::Database::Wallet::Wallet::Unload();
  }
  std::filesystem::remove_all(dir);
  Engine::Log::SetSink(nullptr);
}
BENCHMARK(BM_LevelLeaderboardUpdate)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
