#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace Engine {

class Host;

// Scenes by name: a scene is a builder that creates its top-level nodes. Loading a scene replaces
// the current one: every top-level node not marked DontDestroyOnLoad is destroyed, then the new
// scene is built. The load runs at the start of the next frame, so it is asynchronous as far as
// the caller is concerned.
class SceneLoader {
 public:
  using Builder = std::function<void(Host& host)>;

  struct LoadOperation {
    bool isDone = false;
    std::string sceneName;
  };

  explicit SceneLoader(Host& host) : host_(host) {}

  void Register(std::string name, Builder builder);
  bool Has(const std::string& name) const { return builders_.contains(name); }
  // Builds the scene now, beside whatever exists (the first scene of a run).
  bool LoadScene(const std::string& name);
  // Replaces the current scene at the next frame; none (and an error log) for an unknown name.
  std::shared_ptr<LoadOperation> LoadSceneAsync(const std::string& name);
  const std::string& ActiveScene() const { return active_; }

  static SceneLoader* Current();
  static SceneLoader* SetCurrent(SceneLoader* loader);

 private:
  Host& host_;
  std::map<std::string, Builder, std::less<>> builders_;
  std::string active_;
};

}  // namespace Engine
