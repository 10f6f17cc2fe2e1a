#include "game/ui/splash_canvas.h"

#include "engine/node.h"
#include "game/ui/animation/animation_extensions.h"

namespace Fenra {
namespace {
SplashCanvas* g_instance = nullptr;
}

using Fenra::Extensions::UI::Animation::ExtensionMethods;

SplashCanvas::~SplashCanvas() {
  if (g_instance == this) g_instance = nullptr;
}

SplashCanvas* SplashCanvas::Instance() { return g_instance; }

void SplashCanvas::Awake() {
  if (g_instance == nullptr) g_instance = this;
}

void SplashCanvas::OnDestroy() {
  if (g_instance == this) g_instance = nullptr;
}

Engine::Task<void> SplashCanvas::Show() {
  StartTask(ExtensionMethods::PlayAll(showAnimations, false));
  return Engine::CompletedTask();
}

Engine::Task<void> SplashCanvas::Hide() { return HideRoutine(Engine::WeakRef<SplashCanvas>(this), hideAnimations); }

Engine::Task<void> SplashCanvas::HideRoutine(Engine::WeakRef<SplashCanvas> self,
                                             Fenra::UI::Animation::UIAnimationList animations) {
  Engine::Task<void> played = ExtensionMethods::PlayAll(animations, true);
  co_await played;
  if (SplashCanvas* canvas = self.Get()) canvas->GetNode()->SetActive(false);
}

}  // namespace Fenra
