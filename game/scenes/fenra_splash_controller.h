#pragma once

#include "engine/component.h"
#include "engine/scene_loader.h"
#include "engine/task.h"

#include <memory>

namespace Fenra {

// The splash scene's only behaviour: starts the loading dots and loads the main scene.
class FenraSplashController : public Engine::Component {
 protected:
  void Start() override;

 private:
  Engine::Task<void> Run();
  std::shared_ptr<Engine::SceneLoader::LoadOperation> load_;
};

}  // namespace Fenra
