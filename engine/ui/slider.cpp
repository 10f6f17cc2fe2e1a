#include "engine/ui/slider.h"

#include <algorithm>
#include <cmath>

namespace Engine::UI {

void Slider::SetMinValue(float value) {
  if (minValue_ == value) return;
  minValue_ = value;
  Apply(value_);
}

void Slider::SetMaxValue(float value) {
  if (maxValue_ == value) return;
  maxValue_ = value;
  Apply(value_);
}

void Slider::SetValue(float value) { Apply(value); }

void Slider::SetWholeNumbers(bool value) {
  if (wholeNumbers_ == value) return;
  wholeNumbers_ = value;
  Apply(value_);
}

float Slider::NormalizedValue() const {
  const float span = maxValue_ - minValue_;
  if (span == 0) return 0;
  return std::clamp((value_ - minValue_) / span, 0.0f, 1.0f);
}

void Slider::AddValueChangedListener(std::function<void(float)> listener) {
  if (listener) listeners_.push_back(std::move(listener));
}

void Slider::RemoveAllValueChangedListeners() { listeners_.clear(); }

void Slider::Apply(float value) {
  const float low = std::min(minValue_, maxValue_);
  const float high = std::max(minValue_, maxValue_);
  float next = std::clamp(value, low, high);
  // Halves go to the even neighbour, as the original toolkit rounds.
  if (wholeNumbers_) next = std::nearbyint(next);
  if (next == value_) return;
  value_ = next;
  // A snapshot, so a listener may add or remove listeners while being called.
  const auto listeners = listeners_;
  for (const auto& listener : listeners) listener(value_);
}

}  // namespace Engine::UI
