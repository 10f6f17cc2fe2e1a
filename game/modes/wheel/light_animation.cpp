/*
 * Lights the wheel's bulbs in two ways: an endless chase, one bulb at a time, and a finite flash
 * of all bulbs with the shine. The chase lives in idleChase_, whose count tells whether it runs,
 * while the flash is a task the caller awaits. Neither stops the other, so a caller that wants a
 * clean flash stops the chase first.
 */
#include "game/modes/wheel/light_animation.h"

#include "engine/awaiters.h"

namespace Fenra::GameMode::ZazirAvEzi {
namespace {

constexpr int kFlashes = 5;

void ShowHideWithoutWaiting(Fenra::UI::UIElement* element, bool show) {
  if (element == nullptr) return;
  element->StartTask(show ? element->Show() : element->Hide());
}

void ForceHideElement(Fenra::UI::UIElement* element) {
  if (element != nullptr) element->StartTask(element->ForceHide());
}

}  // namespace

void LightAnimation::ForceHide() {
  ForceHideElement(rotateShine.Get());
  for (const auto& light : lights) ForceHideElement(light.Get());
}

void LightAnimation::PlayIdleAnimation() {
  if (IdleRunning() || lights.empty()) return;
  idleChase_.Spawn(IdleChase(Engine::WeakRef<LightAnimation>(this)));
}

void LightAnimation::StopIdleAnimation() {
  // The chase is dropped before the lights are hidden, or its next step could light a bulb again.
  idleChase_.Clear();
  for (const auto& light : lights) ForceHideElement(light.Get());
}

Engine::Task<void> LightAnimation::IdleChase(Engine::WeakRef<LightAnimation> self) {
  std::size_t current = 0;
  while (true) {
    LightAnimation* lightAnimation = self.Get();
    if (lightAnimation == nullptr || lightAnimation->lights.empty()) co_return;
    // Wraps the index and also copes with a list that has changed size: with 8 lights, 8 becomes
    // 0. A full round of 8 takes 2.4 s at 0.3 s a light.
    current %= lightAnimation->lights.size();
    Fenra::UI::UIElement* light = lightAnimation->lights[current].Get();
    ShowHideWithoutWaiting(light, true);
    co_await Engine::WaitSeconds(0.1);
    ShowHideWithoutWaiting(light, false);
    co_await Engine::WaitSeconds(0.2);
    ++current;
  }
}

void LightAnimation::ShowHideAll(bool show) {
  ShowHideWithoutWaiting(rotateShine.Get(), show);
  for (const auto& light : lights) ShowHideWithoutWaiting(light.Get(), show);
}

Engine::Task<void> LightAnimation::PlayAnimation() {
  const Engine::WeakRef<LightAnimation> self(this);
  // Five flashes of 300 ms take 1.5 s, before the final hide and pause. The component is looked up
  // again at every step because it may be destroyed during a wait; the delays then still run out,
  // so the caller's wait ends normally.
  for (int flash = 0; flash < kFlashes; ++flash) {
    if (LightAnimation* alive = self.Get()) alive->ShowHideAll(true);
    co_await Engine::DelayMs(100);
    if (LightAnimation* alive = self.Get()) alive->ShowHideAll(false);
    co_await Engine::DelayMs(200);
  }
  if (LightAnimation* alive = self.Get()) {
    if (Fenra::UI::UIElement* shine = alive->rotateShine.Get()) {
      Engine::Task<void> hidden = shine->Hide();
      co_await hidden;
    }
  }
  co_await Engine::DelayMs(200);
}

}  // namespace Fenra::GameMode::ZazirAvEzi
