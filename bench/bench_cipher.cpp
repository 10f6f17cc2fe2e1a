// Enciphering and deciphering one integer value in the enciphered text form, as the perfect-answer
// total does on every save and read. Target: at most 50 microseconds for the pair.

#include "engine/log.h"
#include "engine/resource_store.h"
#include "engine/settings.h"
#include "game/util/serialization_helper.h"

#include <benchmark/benchmark.h>

namespace {

namespace Helper = FenraStudio::FenraLibs::Utilities::SerializationHelper;

void BM_EncipherAndDecipherInt(benchmark::State& state) {
  // The game's own settings layers, so the passphrase comes from where the game takes it.
  const Engine::Settings settings = Engine::Settings::Load(Engine::ResourceStore::DefaultRoot() / "settings.json", std::nullopt);
  const Engine::Settings* previous = Engine::Settings::SetCurrent(&settings);
  if (settings.GetString("cipherPassphrase").empty()) {
    state.SkipWithError("no cipherPassphrase setting");
    Engine::Settings::SetCurrent(previous);
    return;
  }
  for (auto _ : state) {
    const auto text = Helper::Serialize(5, true);
    const auto value = Helper::Deserialize<int>(text.value_or(""), true);
    if (value != 5) {
      state.SkipWithError("round trip failed");
      break;
    }
    benchmark::DoNotOptimize(value);
  }
  Engine::Settings::SetCurrent(previous);
}
BENCHMARK(BM_EncipherAndDecipherInt)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
