// A leaderboard page of 30 records from a cpp-httplib server on loopback:
//   BareCurlGet: the page from the server with one reused libcurl handle and nothing else (no
//     worker thread, no parsing), as the floor the client is measured against;
//   ClientListLeaderboardRecords: CurlClient::ListLeaderboardRecords from the call to the parsed
//     records, with the main thread waiting on the host's queue between frames, as a game's main
//     thread would sleep between frames instead of spinning.
// The target is the CPU cost of a request: cpu_us, the process CPU time of all threads per
// request, at most 1.5 times the bare request's (cpu_vs_bare, when both ran in the same run).
// The server runs in a child process, so that the process CPU time is the client side's alone;
// user_us is its user-space part (the rest is the kernel's), wall_us the wall time beside it.
#include "bench/server_process.h"
#include "engine/host.h"
#include "platform/game_server/curl_client.h"

#include <benchmark/benchmark.h>
#include <curl/curl.h>
#include <httplib.h>
#include <sys/resource.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <memory>
#include <string>
#include <thread>

namespace {

using Platform::GameServer::CurlClient;
using Platform::GameServer::Session;

constexpr const char* kToken = "eyJhbGciOiJIUzI1NiJ9.eyJ1aWQiOiJiZW5jaCJ9.c2lnbmF0dXJl";
constexpr int kRows = 30;

// A page the way the server writes it: 64-bit numbers as strings, metadata as JSON text.
std::string LeaderboardPage() {
  nlohmann::json records = nlohmann::json::array();
  for (int i = 0; i < kRows; ++i) {
    const std::string owner = "7f3e2a10-5b8c-4d21-9e6f-" + std::to_string(100000000000 + i);
    records.push_back({{"leaderboard_id", "weekly_score"},
                       {"owner_id", owner},
                       {"username", "player_" + std::to_string(i)},
                       {"score", std::to_string(987654321 - i * 1000)},
                       {"subscore", std::to_string(i % 7)},
                       {"num_score", 3},
                       {"max_num_score", 1000000},
                       {"metadata", nlohmann::json{{"avatar", i % 12}, {"rank", "Gold"}, {"vip", i % 5 == 0}}.dump()},
                       {"create_time", "2024-05-01T10:00:00Z"},
                       {"update_time", "2024-05-07T18:30:12Z"},
                       {"expiry_time", "2024-05-13T00:00:00Z"},
                       {"rank", std::to_string(i + 1)}});
  }
  return nlohmann::json{{"records", records}, {"owner_records", nlohmann::json::object()},
                        {"next_cursor", "Y3Vyc29yLXBhZ2UtMg=="}, {"rank_count", "5000"}}
      .dump();
}

class BenchServer {
 public:
  BenchServer() : page_(LeaderboardPage()) {
    server_.set_keep_alive_max_count(1u << 30);
    // As real servers do: without it Nagle and delayed ACKs add 40 ms to every answer.
    server_.set_tcp_nodelay(true);
    server_.Get(R"(/v2/leaderboard/.*)", [this](const httplib::Request&, httplib::Response& response) {
      response.set_content(page_, "application/json");
    });
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] {
      server_.listen_after_bind();
      listenEnded_ = true;
    });
    // A stop() that comes before the accept loop runs is lost and the join would never return.
    while (!server_.is_running() && !listenEnded_) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~BenchServer() {
    server_.stop();
    thread_.join();
  }
  BenchServer(const BenchServer&) = delete;
  BenchServer& operator=(const BenchServer&) = delete;

  int Port() const { return port_; }
  std::size_t PageBytes() const { return page_.size(); }

 private:
  const std::string page_;
  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
  std::atomic<bool> listenEnded_{false};
};

struct BenchServerReady {
  int port = 0;
  std::size_t pageBytes = 0;
};

// The bench server in a child process started before any thread exists.
class ServerProcess {
 public:
  static ServerProcess& Get() {
    static ServerProcess process;
    return process;
  }

  int Port() const { return process_.Servers() ? process_.Servers()->port : 0; }
  std::size_t PageBytes() const { return process_.Servers() ? process_.Servers()->pageBytes : 0; }

 private:
  ServerProcess()
      : process_([](BenchServerReady& ready) {
          auto server = std::make_shared<BenchServer>();
          ready = BenchServerReady{server->Port(), server->PageBytes()};
          return std::static_pointer_cast<void>(server);
        }) {}

  BenchCommon::ServerProcess<BenchServerReady> process_;
};

// CPU time of every thread of this process (and its user-space part), and wall time, over a
// benchmark's loop.
class CostMeter {
 public:
  CostMeter() : cpu_(ProcessCpuSeconds()), user_(UserSeconds()), wall_(std::chrono::steady_clock::now()) {}

  // Sets cpu_us, user_us and wall_us, per iteration; gives the CPU seconds per iteration.
  double Report(benchmark::State& state) const {
    const double cpu = ProcessCpuSeconds() - cpu_;
    const double user = UserSeconds() - user_;
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall_).count();
    const auto iterations = static_cast<double>(state.iterations());
    state.counters["cpu_us"] = benchmark::Counter(cpu * 1e6, benchmark::Counter::kAvgIterations);
    state.counters["user_us"] = benchmark::Counter(user * 1e6, benchmark::Counter::kAvgIterations);
    state.counters["wall_us"] = benchmark::Counter(wall * 1e6, benchmark::Counter::kAvgIterations);
    return iterations > 0 ? cpu / iterations : 0.0;
  }

 private:
  // The user-space part of the process's CPU time (the rest is the kernel's work for it).
  static double UserSeconds() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec) + static_cast<double>(usage.ru_utime.tv_usec) * 1e-6;
  }

  static double ProcessCpuSeconds() {
    timespec now{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
  }

  double cpu_;
  double user_;
  std::chrono::steady_clock::time_point wall_;
};

// The bare request's CPU seconds per request in this run; 0 until it has run.
double bareCpuPerRequest = 0.0;

void BM_ClientListLeaderboardRecords(benchmark::State& state) {
  Engine::Host host;
  CurlClient::Options options;
  options.scheme = "http";
  options.host = "127.0.0.1";
  options.port = ServerProcess::Get().Port();
  options.serverKey = "bench-server-key";
  CurlClient client(options);
  Session session;
  session.authToken = kToken;
  const CostMeter meter;
  for (auto _ : state) {
    auto task = client.ListLeaderboardRecords(session, "weekly_score", {}, kRows, "");
    while (!task.IsCompleted()) {
      host.Queue().WaitForAction(std::chrono::seconds(1));
      host.Step(0.0);
    }
    auto result = task.Get();
    if (!result.Ok() || result.Value().records.size() != kRows) {
      state.SkipWithError("the page did not arrive whole");
      break;
    }
    benchmark::DoNotOptimize(result.Value().records.back().score);
  }
  const double cpuPerRequest = meter.Report(state);
  if (bareCpuPerRequest > 0.0) state.counters["cpu_vs_bare"] = cpuPerRequest / bareCpuPerRequest;
  state.counters["connections"] = static_cast<double>(client.ConnectionsOpened());
}

std::size_t Collect(char* data, std::size_t size, std::size_t count, void* user) {
  static_cast<std::string*>(user)->append(data, size * count);
  return size * count;
}

void BM_BareCurlGet(benchmark::State& state) {
  const std::string url =
      "http://127.0.0.1:" + std::to_string(ServerProcess::Get().Port()) + "/v2/leaderboard/weekly_score?limit=30";
  std::unique_ptr<CURL, void (*)(CURL*)> easy(curl_easy_init(), &curl_easy_cleanup);
  curl_slist* headers = curl_slist_append(nullptr, "Accept: application/json");
  const std::string authorization = std::string("Authorization: Bearer ") + kToken;
  headers = curl_slist_append(headers, authorization.c_str());
  std::string body;
  curl_easy_setopt(easy.get(), CURLOPT_URL, url.c_str());
  curl_easy_setopt(easy.get(), CURLOPT_HTTPHEADER, headers);
  curl_easy_setopt(easy.get(), CURLOPT_PROXY, "");
  curl_easy_setopt(easy.get(), CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy.get(), CURLOPT_WRITEFUNCTION, &Collect);
  curl_easy_setopt(easy.get(), CURLOPT_WRITEDATA, &body);
  long connections = 0;
  const CostMeter meter;
  for (auto _ : state) {
    body.clear();
    const CURLcode result = curl_easy_perform(easy.get());
    long status = 0;
    curl_easy_getinfo(easy.get(), CURLINFO_RESPONSE_CODE, &status);
    if (result != CURLE_OK || status != 200 || body.size() != ServerProcess::Get().PageBytes()) {
      state.SkipWithError("the page did not arrive whole");
      break;
    }
    long connects = 0;
    curl_easy_getinfo(easy.get(), CURLINFO_NUM_CONNECTS, &connects);
    connections += connects;
    benchmark::DoNotOptimize(body.data());
  }
  bareCpuPerRequest = meter.Report(state);
  curl_slist_free_all(headers);
  state.counters["connections"] = static_cast<double>(connections);
}

}  // namespace

// The bare request first, so that the client's figure can be set beside it.
BENCHMARK(BM_BareCurlGet)->Unit(benchmark::kMicrosecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_ClientListLeaderboardRecords)->Unit(benchmark::kMicrosecond)->UseRealTime()->MinTime(2.0);

int main(int argc, char** argv) {
  // The server's process is forked before this process starts any thread.
  if (ServerProcess::Get().Port() == 0) {
    std::fprintf(stderr, "bench_game_server: the server process did not start\n");
    return 1;
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
