// Cost of a frame while many tasks wait on scaled timers of different lengths, none of them due.
#include "engine/awaiters.h"
#include "engine/host.h"
#include "engine/log.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

Engine::Task<void> WaitLong(double seconds) { co_await Engine::WaitSeconds(seconds); }

void BM_FrameWithTenThousandWaitingTasks(benchmark::State& state) {
  Engine::Host host(std::make_unique<Engine::ManualFrameClock>());
  std::vector<Engine::Task<void>> tasks;
  const int count = static_cast<int>(state.range(0));
  tasks.reserve(static_cast<std::size_t>(count));
  // Due decades from now, each at another time: no frame of the benchmark reaches them.
  for (int i = 0; i < count; ++i) tasks.push_back(WaitLong(1e9 + i * 0.36));
  for (auto _ : state) host.Step(1.0 / 60.0);
  state.counters["waiting"] = static_cast<double>(host.GetScheduler().PendingCount());
}
BENCHMARK(BM_FrameWithTenThousandWaitingTasks)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_FrameWithNoTasks(benchmark::State& state) {
  Engine::Host host(std::make_unique<Engine::ManualFrameClock>());
  for (auto _ : state) host.Step(1.0 / 60.0);
}
BENCHMARK(BM_FrameWithNoTasks)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
