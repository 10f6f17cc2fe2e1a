/*
 * Shows the popularity total and plays the count-up of newly earned points. Initialize puts the
 * panel in its resting state; PlayPointAnimation then either shows the failed caption or moves the
 * points step by step from the plus label into the total. Both read the wallet through Count and
 * neither writes to it, so crediting the points before the count-up starts would show them twice.
 * The coroutine checks after a wait that the panel still exists before it touches a member again.
 */
#include "game/modes/success_popularity_module.h"

#include "engine/awaiters.h"
#include "engine/node.h"
#include "engine/ui/particle_emitter.h"
#include "engine/ui/text.h"
#include "game/core/sound_manager.h"
#include "game/data/item_extensions.h"
#include "game/ui/animation/ui_animation.h"
#include "game/ui/ui_element.h"
#include "game/util/guard.h"

#include <algorithm>
#include <string>

namespace Fenra::GameMode {
namespace {

using Fenra::Extensions::Database::ExtensionMethods::Count;

void SetLabel(const Engine::WeakRef<Engine::UI::Text>& label, const std::string& value) {
  if (Engine::UI::Text* target = label.Get()) target->SetText(value);
}

// The pulse is started without waiting, so it runs alongside the step delays.
void PlayPulse(const Engine::WeakRef<Fenra::UI::Animation::UIAnimation>& animation) {
  if (Fenra::UI::Animation::UIAnimation* pulse = animation.Get()) pulse->PlayAsync();
}

// Shows or hides the element and waits; at once without one.
Engine::Task<void> ShowHideElement(Engine::WeakRef<Fenra::UI::UIElement> element, bool status) {
  // The reference is a by-value parameter, so the coroutine keeps its own copy while it waits,
  // even if the panel goes away.
  Fenra::UI::UIElement* target = element.Get();
  if (target == nullptr) co_return;
  Engine::Task<void> changed = target->ShowHide(status, false);
  co_await changed;
}

}  // namespace

void SuccessPopularityModule::Initialize() {
  SetLabel(text, std::to_string(Count(ItemType::PopularityPoint)));
  if (Engine::Node* glow = shine.Get()) glow->SetActive(false);
  if (Engine::UI::ParticleEmitter* stars = starParticle.Get()) stars->Stop();
  for (const auto* caption : {&youEarnedTextElement, &plusPointElement, &failedTextElement}) {
    if (Fenra::UI::UIElement* element = caption->Get()) StartTask(element->ForceHide());
  }
}

void SuccessPopularityModule::PlayShineAnimation() {
  if (Engine::Node* glow = shine.Get()) glow->SetActive(true);
  if (Engine::UI::ParticleEmitter* stars = starParticle.Get()) stars->Play();
}

Engine::Task<void> SuccessPopularityModule::PlayPointAnimation(int plusPoint) {
  if (SoundManager* sounds = SoundManager::Instance()) {
    sounds->PlaySFX(SoundType::SFX_UI_WinLevelEnd_PopularityIncrease);
  }
  // The sound has already played by now, so a result without points has it too.
  if (plusPoint < 0) {
    Fenra::Guard::Warn("SuccessPopularityModule.PlayPointAnimation", "negative points count as none");
    plusPoint = 0;
  }
  // The panel can be destroyed during a wait; this weak reference lives in the coroutine and tells
  // whether members may still be used.
  const Engine::WeakRef<SuccessPopularityModule> self(this);
  if (plusPoint == 0) {
    Engine::Task<void> shown = ShowHideElement(failedTextElement, true);
    co_await shown;
    if (!self) co_return;
    co_await Engine::DelayMs(kHoldMs);
    if (!self) co_return;
    Engine::Task<void> hidden = ShowHideElement(failedTextElement, false);
    co_await hidden;
    co_return;
  }

  SetLabel(plusPointText, "+" + std::to_string(plusPoint));
  // Not awaited, so this caption and the plus plate appear together.
  if (Fenra::UI::UIElement* caption = youEarnedTextElement.Get()) StartTask(caption->Show());
  Engine::Task<void> plusShown = ShowHideElement(plusPointElement, true);
  co_await plusShown;
  if (!self) co_return;
  co_await Engine::DelayMs(kCaptionDelayMs);
  if (!self) co_return;

  // The points are not credited yet: the label counts up from the wallet's total.
  int shown = Count(ItemType::PopularityPoint);
  // The shown total plus the points still to come stays constant. With 25 points on a total of
  // 100, the steps are 10, 10 and 5: the total reads 110, 120, 125 and the plus label "+15", "+5",
  // "0". The min makes the last step fit the remainder.
  while (plusPoint > 0) {
    const int step = std::min(kStep, plusPoint);
    plusPoint -= step;
    shown += step;
    PlayPulse(plusPointChangeAnimation);
    PlayPulse(pointChangeAnimation);
    // The pulses start one delay before the numbers change, so the change falls inside the step,
    // which lasts two delays.
    co_await Engine::DelayMs(kStepDelayMs);
    if (!self) co_return;
    SetLabel(text, std::to_string(shown));
    SetLabel(plusPointText, plusPoint > 0 ? "+" + std::to_string(plusPoint) : std::to_string(plusPoint));
    co_await Engine::DelayMs(kStepDelayMs);
    if (!self) co_return;
  }

  co_await Engine::DelayMs(kAfterCountDelayMs);
  if (!self) co_return;
  if (Fenra::UI::UIElement* caption = youEarnedTextElement.Get()) StartTask(caption->Hide());
  Engine::Task<void> plusHidden = ShowHideElement(plusPointElement, false);
  co_await plusHidden;
  if (!self) co_return;
  co_await Engine::DelayMs(kHoldMs);
}

}  // namespace Fenra::GameMode
