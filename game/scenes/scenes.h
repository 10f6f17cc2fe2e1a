#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace Engine {
class Host;
class SceneLoader;
}  // namespace Engine

namespace Fenra::Scenes {

inline constexpr const char* kSplashScene = "FenraSplashScene";
inline constexpr const char* kMainScene = "FenraMainScene";
// The ad demo: its loader scene and the demo itself, which the game's own flow never loads.
inline constexpr const char* kAdDemoLoaderScene = "AdDemoLoaderScene";
inline constexpr const char* kAdDemoScene = "Demo";

// The scenes a run may start with, under their names on the command line: "game" (the splash,
// the game's own start) and "ad-demo" (the ad demo's loader).
struct StartScene {
  const char* name;
  const char* scene;
};
inline constexpr StartScene kStartScenes[] = {{"game", kSplashScene}, {"ad-demo", kAdDemoLoaderScene}};
// The scene of a start name; null for a name not in kStartScenes.
const char* StartSceneFor(std::string_view name);
// The start names, in the order of kStartScenes.
std::vector<std::string> StartSceneNames();

// The splash scene: the loading dots and the controller that loads the main scene.
void BuildSplashScene(Engine::Host& host);
// The main scene: the long-lived managers and the start-up canvas.
void BuildMainScene(Engine::Host& host);
// Registers every scene with the loader.
void RegisterScenes(Engine::SceneLoader& loader);

}  // namespace Fenra::Scenes
