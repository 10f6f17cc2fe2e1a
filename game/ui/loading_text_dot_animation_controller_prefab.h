#pragma once

namespace Engine {
class Host;
}

namespace Fenra {

class LoadingTextDotAnimationController;

// The splash scene's loading dots: the node "SplashCanvas" holding "LoadingDots" with the
// controller and its three dot texts ".", ".." and "...", lit in that order.
LoadingTextDotAnimationController* BuildLoadingDots(Engine::Host& host);

}  // namespace Fenra
