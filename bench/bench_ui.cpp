// The UI toolkit under load: a tree of 2,000 UI nodes under one canvas (40 panels of 49 images
// and labels), of which 200 are moved by running tweens.
//   FrameWithRunningTweens: one frame of the host (tween stage, updates) while the tweens run;
//   RaycastOnStillTree: every hit at one point, on a tree that has not changed since the last
//     raycast (the usual case: several lookups within one frame);
//   RaycastAfterTweenFrame: the same right after a frame of tweens moved nodes, so the cached
//     world geometry is recomputed first.
#include "engine/host.h"
#include "engine/tween/tween.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

using Engine::Vector2;
using Engine::UI::RectTransform;

constexpr int kPanels = 40;
constexpr int kPerPanel = 49;
constexpr int kTweens = 200;

struct UiTree {
  std::unique_ptr<Engine::Host> host = std::make_unique<Engine::Host>(std::make_unique<Engine::ManualFrameClock>());
  int nodes = 0;
  int tweens = 0;

  UiTree() {
    Engine::Node* canvas = host->CreateNode("Canvas");
    canvas->AddComponent<Engine::UI::Canvas>();
    canvas->AddComponent<Engine::UI::GraphicRaycaster>();
    RectTransform::Of(canvas);
    for (int p = 0; p < kPanels; ++p) {
      Engine::Node* panel = canvas->AddChild("Panel" + std::to_string(p));
      ++nodes;
      // A grid of panels, 5 across and 8 down, each 216 by 240.
      RectTransform::Of(panel)->Set({0, 0}, {0, 0}, {0, 0}, {216.0f * static_cast<float>(p % 5), 240.0f * static_cast<float>(p / 5)},
                                    {216, 240});
      panel->AddComponent<Engine::UI::Image>("sprites/panel");
      for (int i = 0; i < kPerPanel; ++i) {
        Engine::Node* item = panel->AddChild("Item" + std::to_string(i));
        ++nodes;
        RectTransform* rect = RectTransform::Of(item);
        rect->Set({0, 0}, {0, 0}, {0.5f, 0.5f}, {20.0f + 28.0f * static_cast<float>(i % 7), 20.0f + 30.0f * static_cast<float>(i / 7)},
                  {24, 24});
        if (i % 2 == 0) {
          item->AddComponent<Engine::UI::Image>("sprites/item");
        } else {
          item->AddComponent<Engine::UI::Text>(std::to_string(i));
        }
        if (tweens < kTweens && i % 5 == 0) {
          ++tweens;
          const Vector2 start = rect->AnchoredPosition();
          Engine::Tweening::To([rect] { return rect->AnchoredPosition(); },
                               [rect](Vector2 value) { rect->SetAnchoredPosition(value); }, start + Vector2(8, 8), 1.0f)
              .SetLoops(-1, Engine::Tweening::LoopType::Yoyo)
              .SetLink(rect);
        }
      }
    }
    host->Step(1.0 / 60.0);  // the tweens read their start values
  }
};

void BM_FrameWithRunningTweens(benchmark::State& state) {
  UiTree tree;
  for (auto _ : state) tree.host->Step(1.0 / 60.0);
  state.counters["nodes"] = tree.nodes;
  state.counters["tweens"] = tree.host->Tweens().ActiveCount();
}
BENCHMARK(BM_FrameWithRunningTweens)->Unit(benchmark::kMicrosecond);

// The middle of a panel near the centre of the screen: a few hits, most of the tree tested.
constexpr Vector2 kPoint{540, 960};

void BM_RaycastOnStillTree(benchmark::State& state) {
  UiTree tree;
  std::size_t hits = 0;
  for (auto _ : state) {
    auto results = tree.host->Events().RaycastAll(kPoint);
    hits = results.size();
    benchmark::DoNotOptimize(results.data());
  }
  state.counters["hits"] = static_cast<double>(hits);
}
BENCHMARK(BM_RaycastOnStillTree)->Unit(benchmark::kMicrosecond);

void BM_RaycastAfterTweenFrame(benchmark::State& state) {
  UiTree tree;
  for (auto _ : state) {
    state.PauseTiming();
    tree.host->Step(1.0 / 60.0);
    state.ResumeTiming();
    auto results = tree.host->Events().RaycastAll(kPoint);
    benchmark::DoNotOptimize(results.data());
  }
}
BENCHMARK(BM_RaycastAfterTweenFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
