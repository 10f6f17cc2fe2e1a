#include "game/ui/splash_canvas.h"

#include "engine/node.h"

namespace Fenra {
namespace {
SplashCanvas* g_instance = nullptr;
}

SplashCanvas::~SplashCanvas() {
  if (g_instance == this) g_instance = nullptr;
}

SplashCanvas* SplashCanvas::Instance() { return g_instance; }

void SplashCanvas::Awake() { g_instance = this; }

void SplashCanvas::OnDestroy() {
  if (g_instance == this) g_instance = nullptr;
}

Engine::Task<void> SplashCanvas::Show() { co_return; }

Engine::Task<void> SplashCanvas::Hide() {
  GetNode()->SetActive(false);
  co_return;
}

}  // namespace Fenra
