/*
 * Runs the end banner of a level as one timed sequence, from showing it through the reaction and
 * the confetti to hiding it. Every way of hiding the banner stops the confetti first.
 */
#include "game/modes/main/success_animation.h"

#include "engine/awaiters.h"
#include "engine/log.h"
#include "engine/node.h"
#include "engine/ui/particle_emitter.h"
#include "game/ui/ui_element.h"

namespace Fenra::GameMode::Main {

void SuccessAnimation::OnEnable() { ForceHide(); }

void SuccessAnimation::StopConfetti() {
  if (Engine::UI::ParticleEmitter* confetti = confettiParticle.Get()) confetti->Stop();
}

void SuccessAnimation::ForceHide() {
  StopConfetti();
  if (Fenra::UI::UIElement* banner = uiElement.Get()) StartTask(banner->ForceHide());
}

Engine::Task<void> SuccessAnimation::Hide() {
  StopConfetti();
  Fenra::UI::UIElement* banner = uiElement.Get();
  // Without a banner the hide completes at once, with the confetti already stopped.
  if (banner == nullptr) co_return;
  Engine::Task<void> hidden = banner->Hide();
  co_await hidden;
}

Engine::Task<void> SuccessAnimation::Show(CompleteAnimation::Condition condition) {
  // Must come before the banner's Show, because activating the node triggers OnEnable, which hides
  // the banner.
  GetNode()->SetActive(true);
  if (Fenra::UI::UIElement* banner = uiElement.Get()) {
    Engine::Task<void> shown = banner->Show();
    co_await shown;
  } else {
    // Logged only: the reaction, the confetti and both pauses still run.
    Engine::Log::Operation(Engine::LogLevel::Error, "SuccessAnimation.Show", "the banner is missing");
  }
  if (CompleteAnimation* reaction = CompleteAnimation::Instance()) {
    // The reaction's own work: it goes on while the banner hides.
    reaction->StartTask(reaction->Show(::Enums::GameMode::GameMode::Main, condition));
  } else {
    Engine::Log::Operation(Engine::LogLevel::Warning, "SuccessAnimation.Show", "no reaction popup exists");
  }
  // Both pauses run for every grade, so a C waits 700 + 2000 = 2700 ms before the hide, just as an
  // A does.
  co_await Engine::DelayMs(kConfettiDelayMs);
  if (condition == CompleteAnimation::Condition::A || condition == CompleteAnimation::Condition::B) {
    if (Engine::UI::ParticleEmitter* confetti = confettiParticle.Get()) confetti->Play();
  }
  co_await Engine::DelayMs(kHideDelayMs);
  Engine::Task<void> hidden = Hide();
  co_await hidden;
}

}  // namespace Fenra::GameMode::Main
