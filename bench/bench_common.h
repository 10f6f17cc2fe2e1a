// What the benchmarks share: a log that keeps quiet while they run, and the speed-up figure of a
// scene played on its manual clock.
#pragma once

#include "engine/host.h"
#include "engine/log.h"

#include <benchmark/benchmark.h>

#include <ctime>
#include <string_view>

namespace BenchCommon {

// Swallows every log line, so that a benchmark measures the game and not the terminal.
class QuietSink final : public Engine::LogSink {
 public:
  void Write(Engine::LogLevel, std::string_view) override {}
};

// Runs playOne (false: it did not finish, reported as the error) once per iteration and sets the
// counter "speedup": the host's simulated time divided by the CPU time the plays took.
template <class PlayOne>
void MeasureSpeedup(benchmark::State& state, Engine::Host& host, PlayOne playOne, const char* error) {
  double simulated = 0;
  double cpu = 0;
  for (auto _ : state) {
    const double startedAt = host.RealTime();
    const std::clock_t begin = std::clock();
    if (!playOne()) {
      state.SkipWithError(error);
      break;
    }
    cpu += static_cast<double>(std::clock() - begin) / CLOCKS_PER_SEC;
    simulated += host.RealTime() - startedAt;
  }
  if (cpu > 0) state.counters["speedup"] = simulated / cpu;
}

}  // namespace BenchCommon
