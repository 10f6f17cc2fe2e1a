// A language change on the real main scene: the cost of relocalising its labels.
#include "bench/bench_common.h"
#include "app/application.h"
#include "engine/host.h"
#include "engine/log.h"
#include "engine/node.h"
#include "engine/ui/text.h"
#include "game/core/game_manager.h"
#include "game/core/prefs_helper.h"
#include "game/core/text_localizer.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using BenchCommon::QuietSink;

constexpr int kEnglish = 10;
constexpr int kTurkish = 37;

bool InMain() {
  const auto* game = Fenra::GameManager::Instance();
  return game != nullptr && game->GameState() == GameState::Main;
}

// Runs `body` on the host of a first-run headless game that has reached the main menu and let its
// arrival play out, then shuts it down.
template <class Body>
void OnMainScene(benchmark::State& state, const char* name, Body body) {
  QuietSink quiet;
  Engine::Log::SetSink(&quiet);
  const auto dir = std::filesystem::temp_directory_path() /
                   ("tallyquest-bench-" + std::to_string(::getpid()) + "-" + name);
  std::filesystem::remove_all(dir);
  {
    App::Options options;
    options.headless = true;
    options.dataDir = dir;
    options.seed = 1;
    App::Application app(options);
    std::string error;
    if (!app.Start(error) || !app.GetHost().RunUntil(InMain, 60.0)) {
      state.SkipWithError("no main menu");
    } else {
      app.GetHost().Advance(10.0, 1.0 / 60);
      body(app.GetHost());
    }
    app.Shutdown();
  }
  std::filesystem::remove_all(dir);
  Engine::Log::SetSink(nullptr);
}

// One language change, Turkish and English in turn: saving the language and every listener of the
// change event relocalising what shows (the label localisers, the captions and the widgets that
// write their texts from a key). Target: at most 5 ms.
void BM_LanguageChangeOnTheMainScene(benchmark::State& state) {
  OnMainScene(state, "language-change", [&state](Engine::Host& host) {
    const std::vector<Fenra::TextLocalizer*> all =
        host.SceneRoot().GetComponentsInChildren<Fenra::TextLocalizer>(true);
    int shown = 0;
    for (const Fenra::TextLocalizer* localizer : all) shown += localizer->GetNode()->ActiveInHierarchy() ? 1 : 0;
    bool turkish = false;
    for (auto _ : state) {
      turkish = !turkish;
      Fenra::PrefsHelper::SetSelectedLanguage(turkish ? kTurkish : kEnglish);
    }
    state.counters["shownLabels"] = shown;
  });
}
BENCHMARK(BM_LanguageChangeOnTheMainScene)->Unit(benchmark::kMicrosecond);

// The worst case: a language change with every label localiser of the main scene, shown or not,
// writing its text again, as if every screen were open at once. Target: at most 5 ms.
void BM_RelocaliseEveryLabelOfTheMainScene(benchmark::State& state) {
  OnMainScene(state, "every-label", [&state](Engine::Host& host) {
    std::vector<Fenra::TextLocalizer*> all = host.SceneRoot().GetComponentsInChildren<Fenra::TextLocalizer>(true);
    // A localiser that has never been enabled has not yet found its label and key.
    for (Fenra::TextLocalizer* localizer : all) {
      Engine::UI::Text* label = localizer->GetNode()->GetComponent<Engine::UI::Text>();
      if (localizer->text.Get() == nullptr) localizer->text = label;
      if (localizer->defaultText.empty() && label != nullptr) localizer->defaultText = label->GetText();
    }
    bool turkish = false;
    for (auto _ : state) {
      turkish = !turkish;
      Fenra::PrefsHelper::SetSelectedLanguage(turkish ? kTurkish : kEnglish);
      for (Fenra::TextLocalizer* localizer : all) {
        if (!localizer->GetNode()->ActiveInHierarchy()) localizer->UpdateText();
      }
    }
    state.counters["labels"] = static_cast<double>(all.size());
  });
}
BENCHMARK(BM_RelocaliseEveryLabelOfTheMainScene)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
