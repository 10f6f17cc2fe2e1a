#pragma once

namespace Engine {
class Host;
}

namespace Fenra {

class SplashCanvas;

// The splash screen over the start-up, on the top-level canvas "Canvas" (sorting order 50): the
// dark full-screen cover "SplashCanvas" with the loading label "LoadingLabel", shown at once
// (its show sets full opacity) and faded out in 0.3 s by its hide.
SplashCanvas* BuildSplashCanvas(Engine::Host& host);

}  // namespace Fenra
