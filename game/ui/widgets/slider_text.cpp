/*
 * Writes a slider's value into a text label as a whole number.
 */
#include "game/ui/widgets/slider_text.h"

#include "engine/node.h"
#include "engine/ui/text.h"
#include "game/util/guard.h"

#include <cmath>

#include <fmt/format.h>

std::string SliderText::Format(float value) {
  // Infinities and NaN skip the rounding and are written as fmt names them.
  if (!std::isfinite(value)) return fmt::format("{}", value);
  const double rounded = std::round(static_cast<double>(value));
  // Rounding may leave a negative zero, which would read "-0".
  return fmt::format("{:.0f}", rounded == 0 ? 0.0 : rounded);
}

void SliderText::OnValueChanged(float value, float /*minValue*/, float maxValue) {
  // Looked up again whenever the reference is empty.
  if (!valueText) valueText = GetNode()->GetComponent<Engine::UI::Text>();
  Engine::UI::Text* label = valueText.Get();
  if (label == nullptr) return Fenra::Guard::Warn("SliderText.OnValueChanged", "there is no label to write");
  std::string text = Format(value);
  // A value of 2.5 with a maximum of 10 reads "3/10".
  if (showMaxValue) text += "/" + Format(maxValue);
  label->SetText(text);
}
