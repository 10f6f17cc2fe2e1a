#pragma once

namespace Engine {
class Host;
class SceneLoader;
}  // namespace Engine

namespace Fenra::Scenes {

inline constexpr const char* kSplashScene = "FenraSplashScene";
inline constexpr const char* kMainScene = "FenraMainScene";

// The splash scene: the loading dots and the controller that loads the main scene.
void BuildSplashScene(Engine::Host& host);
// The main scene: the long-lived managers and the start-up canvas.
void BuildMainScene(Engine::Host& host);
// Registers both scenes with the loader.
void RegisterScenes(Engine::SceneLoader& loader);

}  // namespace Fenra::Scenes
