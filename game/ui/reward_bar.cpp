/*
 * Drives a slider from a start value to a target and passes its value changes on to listeners.
 * PlayAnimation hooks up the slider and starts Run as a task; Run's changes to the slider come
 * back through HandleValueChanged. The run number lets a run that was overtaken while waiting
 * finish silently.
 */
#include "game/ui/reward_bar.h"

#include "engine/awaiters.h"
#include "engine/log.h"
#include "engine/node.h"
#include "engine/tween/slider_tween.h"

#include <algorithm>
#include <utility>

namespace Fenra {
namespace {
constexpr float kSecondsPerUnit = 0.01f;
}

void RewardBar::PlayAnimation(int minValue, int maxValue, int startValue, int targetValue,
                              std::function<void()> onComplete, ValueChanged onValueChangedCallback) {
  Engine::UI::Slider* bar = slider.Get();
  if (bar == nullptr) {
    Engine::Log::Operation(Engine::LogLevel::Error, "RewardBar", "no slider to animate");
    return;
  }
  // Clears the slider's other listeners too. Without this, a second call would report each change
  // twice.
  bar->RemoveAllValueChangedListeners();
  const Engine::WeakRef<RewardBar> self(this);
  bar->AddValueChangedListener([self](float /*value*/) {
    if (RewardBar* owner = self.Get()) owner->HandleValueChanged();
  });
  // Set before the run starts, so that the changes made by the run's own setup reach the new
  // callback.
  onValueChangedAction = std::move(onValueChangedCallback);

  move_.Kill();
  StartTask(Run(self, ++runCount_, minValue, maxValue, startValue, targetValue, std::move(onComplete)));
}

void RewardBar::HandleValueChanged() {
  const Engine::UI::Slider* bar = slider.Get();
  if (bar == nullptr) return;
  const float value = bar->Value();
  const float minValue = bar->MinValue();
  const float maxValue = bar->MaxValue();
  onValueChanged.Raise(value, minValue, maxValue);
  if (onValueChangedAction) onValueChangedAction(value, minValue, maxValue);
}

void RewardBar::OnDestroy() { move_.Kill(); }

Engine::Task<void> RewardBar::Run(Engine::WeakRef<RewardBar> self, unsigned run, int minValue, int maxValue,
                                  int startValue, int targetValue, std::function<void()> onComplete) {
  RewardBar* owner = self.Get();
  Engine::UI::Slider* bar = owner != nullptr ? owner->slider.Get() : nullptr;
  if (bar == nullptr) co_return;
  bar->SetMinValue(static_cast<float>(minValue));
  bar->SetMaxValue(static_cast<float>(maxValue));
  bar->SetValue(static_cast<float>(startValue));

  // From 20 to 70 is 50 units, so 0.5 seconds; from 70 to 20 would be -0.5, which is raised to 0
  // and takes the immediate branch.
  const float duration = std::max(static_cast<float>(targetValue - startValue) * kSecondsPerUnit, 0.0f);
  if (duration <= 0) {
    bar->SetValue(static_cast<float>(targetValue));
  } else {
    Engine::Tweening::Tween move = Engine::Tweening::SliderValue(*bar, static_cast<float>(targetValue), duration);
    owner->move_ = move;
    Engine::Tweening::WaitForCompletion moved(move);
    co_await moved;
    // The bar may have been destroyed, or played again, during the wait, so the owner is looked up
    // afresh and the run number compared before calling back.
    owner = self.Get();
    if (owner == nullptr || owner->runCount_ != run) co_return;
  }
  if (onComplete) onComplete();
}

}  // namespace Fenra
