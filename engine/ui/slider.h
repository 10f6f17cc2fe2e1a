#pragma once

#include "engine/component.h"

#include <functional>
#include <vector>

namespace Engine::UI {

// A value between a minimum and a maximum, shown as a filled bar by the backend. Setting a value
// clamps it into the range (rounding it when whole numbers are asked for) and notifies every
// listener when it changed.
class Slider final : public Component {
 public:
  float MinValue() const { return minValue_; }
  void SetMinValue(float value);
  float MaxValue() const { return maxValue_; }
  void SetMaxValue(float value);
  float Value() const { return value_; }
  void SetValue(float value);
  bool WholeNumbers() const { return wholeNumbers_; }
  void SetWholeNumbers(bool value);
  // The value as a fraction of the range (0 when the range is empty).
  float NormalizedValue() const;

  void AddValueChangedListener(std::function<void(float)> listener);
  void RemoveAllValueChangedListeners();

 private:
  void Apply(float value);

  float minValue_ = 0;
  float maxValue_ = 1;
  float value_ = 0;
  bool wholeNumbers_ = false;
  std::vector<std::function<void(float)>> listeners_;
};

}  // namespace Engine::UI
