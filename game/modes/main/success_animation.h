#pragma once

#include "engine/component.h"
#include "engine/object.h"
#include "engine/task.h"
#include "game/modes/complete_animation.h"

namespace Engine::UI {
class ParticleEmitter;
}
namespace Fenra::UI {
class UIElement;
}

namespace Fenra::GameMode::Main {

// The end banner of the Main play screen: the grade banner with the character reaction, and
// confetti for the two best grades. Hidden at once whenever the component becomes active.
class SuccessAnimation : public Engine::Component {
 public:
  // After the banner has shown: the pause before the confetti, then the pause before the hide, in
  // real milliseconds.
  static constexpr double kConfettiDelayMs = 700;
  static constexpr double kHideDelayMs = 2000;

  // Scene references (prefab set-up).
  Engine::WeakRef<Fenra::UI::UIElement> uiElement;
  Engine::WeakRef<Engine::UI::ParticleEmitter> confettiParticle;

  // Activates the component's node, shows the banner and starts the Main reaction of the grade
  // (not waited for); 700 ms later grade A or B starts the confetti; 2000 ms after that the banner
  // hides. Completes when it has hidden.
  Engine::Task<void> Show(CompleteAnimation::Condition condition);
  // Stops the confetti and hides the banner, waited for.
  Engine::Task<void> Hide();
  // Stops the confetti and hides the banner at once.
  void ForceHide();

 protected:
  void OnEnable() override;

 private:
  void StopConfetti();
};

}  // namespace Fenra::GameMode::Main
