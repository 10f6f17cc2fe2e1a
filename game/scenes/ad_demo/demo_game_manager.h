#pragma once

#include "engine/component.h"
#include "engine/task.h"

namespace FenraStudio::FenraLibs::AdsManager::Demo::Scripts {

// The ad demo's loader scene: when the scene starts, starts the loading dots and loads the scene
// "Demo", then logs "Demo scene is loaded!". The load runs on as the host's work, since loading
// the demo ends this scene.
class DemoGameManager : public Engine::Component {
 public:
  static Engine::Task<void> LoadDemo();

 protected:
  void Start() override;
};

}  // namespace FenraStudio::FenraLibs::AdsManager::Demo::Scripts
