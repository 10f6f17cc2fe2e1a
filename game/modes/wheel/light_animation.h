#pragma once

#include "engine/component.h"
#include "engine/object.h"
#include "engine/task.h"
#include "engine/task_scope.h"
#include "game/ui/ui_element.h"

#include <vector>

namespace Fenra::GameMode::ZazirAvEzi {

// The bulbs round the wheel and the shine over it: an idle chase while the wheel waits for a spin,
// and a flash when a spin has landed.
class LightAnimation : public Engine::Component {
 public:
  // Scene data.
  std::vector<Engine::WeakRef<Fenra::UI::UIElement>> lights;
  Engine::WeakRef<Fenra::UI::UIElement> rotateShine;

  // Force-hides the shine and every light.
  void ForceHide();
  // Starts the idle chase unless one runs: each light in turn shows for 0.1 s and is hidden for
  // 0.2 s (scaled time), round and round until stopped. Nothing with no light.
  void PlayIdleAnimation();
  // Stops and forgets the idle chase, then force-hides every light.
  void StopIdleAnimation();
  // The landing flash: five times the shine and every light show for 100 ms and hide for 200 ms;
  // then the shine is hidden (waited for) and 200 ms pass. Real time.
  Engine::Task<void> PlayAnimation();

  bool IdleRunning() const { return idleChase_.Count() > 0; }

 private:
  static Engine::Task<void> IdleChase(Engine::WeakRef<LightAnimation> self);
  void ShowHideAll(bool show);

  // The running idle chase, dropped when stopped or with the component.
  Engine::TaskScope idleChase_{"LightAnimation.IdleChase"};
};

}  // namespace Fenra::GameMode::ZazirAvEzi
