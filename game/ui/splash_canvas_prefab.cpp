/*
 * Builds the start-up cover as a single node tree: the cover node carries the canvas group, the
 * snap and fade animations and the SplashCanvas component, which the caller gets back.
 */
#include "game/ui/splash_canvas_prefab.h"

#include "engine/host.h"
#include "engine/node.h"
#include "engine/ui/canvas_group.h"
#include "game/ui/animation/canvas_group_fade_animation.h"
#include "game/ui/prefab/animations.h"
#include "game/ui/prefab/graphics.h"
#include "game/ui/prefab/layout.h"
#include "game/ui/prefab/palette.h"
#include "game/ui/splash_canvas.h"

namespace Fenra {

SplashCanvas* BuildSplashCanvas(Engine::Host& host) {
  Engine::Node* splash = Prefab::AddCoverImage(Prefab::BuildRootCanvas(host, "Canvas", 50), "SplashCanvas",
                                               Prefab::kScreenDark);
  splash->AddComponent<Engine::UI::CanvasGroup>();
  Fenra::Animation::CanvasGroupFadeAnimation* show = Prefab::AddAlphaSnap(splash, 1);
  Fenra::Animation::CanvasGroupFadeAnimation* hide = Prefab::AddAlphaAnimation(splash, 1, 0, 0.3f);
  // Both animations are made before this component is set up because its show and hide lists, one
  // entry each, point at them.
  auto* canvas = splash->AddComponent<SplashCanvas>();
  canvas->showAnimations = {show};
  canvas->hideAnimations = {hide};
  // A child of the cover, so it disappears with the cover when that node is deactivated.
  Engine::Node* loading = Prefab::AddCenteredNode(splash, "LoadingLabel", {0, -200}, {800, 120});
  Prefab::AddLabel(loading, "Loading", 48, Prefab::kTextOnDark);
  return canvas;
}

}  // namespace Fenra
