#include "game/scenes/fenra_splash_controller.h"

#include "engine/awaiters.h"
#include "engine/host.h"
#include "engine/log.h"
#include "game/scenes/scenes.h"
#include "game/ui/loading_text_dot_animation_controller.h"

namespace Fenra {

void FenraSplashController::Start() { StartTask(Run()); }

Engine::Task<void> FenraSplashController::Run() {
  if (Engine::Host* host = Engine::Host::Current()) host->SetTargetFrameRate(60);
  // This engine shows no start-up picture of its own, so there is nothing to wait for here.
  LoadingTextDotAnimationController::Init();
  Engine::SceneLoader* loader = Engine::SceneLoader::Current();
  if (loader == nullptr) {
    Engine::Log::Error("FenraSplashController() --> no scene loader");
    co_return;
  }
  load_ = loader->LoadSceneAsync(Scenes::kMainScene);
  if (!load_) co_return;
  // The load replaces this scene, and this task ends with it, unless it is still waiting.
  while (!load_->isDone) co_await Engine::NextFrame();
}

}  // namespace Fenra
