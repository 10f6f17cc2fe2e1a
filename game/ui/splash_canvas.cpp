/*
 * Plays the start-up canvas's animations, in the background for showing and awaited for hiding,
 * after which the node is switched off.
 */
#include "game/ui/splash_canvas.h"

#include "engine/node.h"
#include "game/ui/animation/animation_extensions.h"

namespace Fenra {

using Fenra::Extensions::UI::Animation::ExtensionMethods;

Engine::Task<void> SplashCanvas::Show() {
  StartTask(ExtensionMethods::PlayAll(showAnimations, false));
  return Engine::CompletedTask();
}

Engine::Task<void> SplashCanvas::Hide() { return HideRoutine(Engine::WeakRef<SplashCanvas>(this), hideAnimations); }

// Takes a weak reference and its own copy of the list, so the wait does not rely on the canvas
// staying alive.
Engine::Task<void> SplashCanvas::HideRoutine(Engine::WeakRef<SplashCanvas> self,
                                             Fenra::UI::Animation::UIAnimationList animations) {
  Engine::Task<void> played = ExtensionMethods::PlayAll(animations, true);
  co_await played;
  if (SplashCanvas* canvas = self.Get()) canvas->GetNode()->SetActive(false);
}

}  // namespace Fenra
