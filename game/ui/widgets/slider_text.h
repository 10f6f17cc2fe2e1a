#pragma once

#include "engine/component.h"
#include "engine/object.h"

#include <string>

namespace Engine::UI {
class Text;
}

// A label that shows a slider's value, bound to the slider's value event by the scene data.
class SliderText final : public Engine::Component {
 public:
  // The label written; when unset, the label on this component's own node is taken at the first
  // update and kept.
  Engine::WeakRef<Engine::UI::Text> valueText;
  // Shows "value/max" instead of the value alone.
  bool showMaxValue = false;

  // A number as the label writes it: rounded to a whole number, halves away from zero, with no
  // decimals and no sign on a zero.
  static std::string Format(float value);

  // Writes the value (and the maximum); the minimum is not shown.
  void OnValueChanged(float value, float minValue, float maxValue);
};
