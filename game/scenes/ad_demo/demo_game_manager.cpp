/*
 * Starts the loading dots and loads the demo scene, with the wait running as a task of the host
 * and not of this component. Start needs a current host and reports a failure without one.
 * LoadDemo is static and touches no member, so it can finish after the component is gone.
 */
#include "game/scenes/ad_demo/demo_game_manager.h"

#include "engine/awaiters.h"
#include "engine/host.h"
#include "engine/log.h"
#include "engine/scene_loader.h"
#include "game/scenes/scenes.h"
#include "game/ui/loading_text_dot_animation_controller.h"
#include "game/util/guard.h"

#include <memory>

namespace FenraStudio::FenraLibs::AdsManager::Demo::Scripts {

void DemoGameManager::Start() {
  Engine::Host* host = Engine::Host::Current();
  if (host == nullptr) return Fenra::Guard::Fail("DemoGameManager.Start", "there is no host");
  host->Tasks().Spawn(LoadDemo());
}

Engine::Task<void> DemoGameManager::LoadDemo() {
  // This engine shows no splash screen of its own: it has finished by the time a scene starts.
  Fenra::LoadingTextDotAnimationController::Init();
  Engine::SceneLoader* loader = Engine::SceneLoader::Current();
  if (loader == nullptr) {
    Fenra::Guard::Fail("DemoGameManager.LoadDemo", "there is no scene loader");
    co_return;
  }
  const std::shared_ptr<Engine::SceneLoader::LoadOperation> load = loader->LoadSceneAsync(Fenra::Scenes::kAdDemoScene);
  if (!load) co_return;
  // Checks once a frame. The shared pointer keeps the operation alive for as long as this loop
  // reads it.
  while (!load->isDone) {
    Engine::NextFrame frame;
    co_await frame;
  }
  Engine::Log::Info("Demo scene is loaded!");
}

}  // namespace FenraStudio::FenraLibs::AdsManager::Demo::Scripts
