/*
 * Keeps scene builders by name and runs them on the host, at once or from a task posted to the
 * host's queue. The posted task first clears the top-level nodes not marked to persist, then takes
 * the same path as an immediate load and marks the shared operation done.
 */
#include "engine/scene_loader.h"

#include "engine/host.h"
#include "engine/log.h"

namespace Engine {
namespace {
SceneLoader* g_current = nullptr;
}

SceneLoader* SceneLoader::Current() { return g_current; }

SceneLoader* SceneLoader::SetCurrent(SceneLoader* loader) {
  SceneLoader* previous = g_current;
  g_current = loader;
  return previous;
}

void SceneLoader::Register(std::string name, Builder builder) { builders_[std::move(name)] = std::move(builder); }

bool SceneLoader::LoadScene(const std::string& name) {
  auto it = builders_.find(name);
  if (it == builders_.end()) {
    Log::Error("SceneLoader::LoadScene() --> no scene named {}", name);
    return false;
  }
  // Set before the builder runs, so a builder that reads ActiveScene() sees its own name.
  active_ = name;
  it->second(host_);
  return true;
}

std::shared_ptr<SceneLoader::LoadOperation> SceneLoader::LoadSceneAsync(const std::string& name) {
  if (!builders_.contains(name)) {
    Log::Error("SceneLoader::LoadSceneAsync() --> no scene named {}", name);
    return nullptr;
  }
  auto operation = std::make_shared<LoadOperation>();
  operation->sceneName = name;
  // The task shares ownership of the operation, so a caller may drop its pointer; the loader
  // itself is captured raw and must outlive the queued task.
  host_.Queue().Post([this, operation] {
    for (Node* top : host_.SceneRoot().Children()) {
      if (!top->DontDestroyOnLoad()) host_.Destroy(top);
    }
    LoadScene(operation->sceneName);
    operation->isDone = true;
  });
  return operation;
}

}  // namespace Engine
