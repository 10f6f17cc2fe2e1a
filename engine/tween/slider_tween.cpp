/*
 * Builds a float tween over a slider's value and links it to the slider.
 */
#include "engine/tween/slider_tween.h"

#include "engine/object.h"
#include "engine/ui/slider.h"

namespace Engine::Tweening {

Tween SliderValue(UI::Slider& slider, float end, float duration) {
  // Captured by value, because both lambdas outlive this call and must notice when the slider is
  // gone.
  const WeakRef<UI::Slider> target(&slider);
  auto read = [target] {
    const UI::Slider* s = target.Get();
    return s != nullptr ? s->Value() : 0.0f;
  };
  auto write = [target](float value) {
    if (UI::Slider* s = target.Get()) s->SetValue(value);
  };
  Tween tween = To(read, write, end, duration);
  tween.SetLink(&slider);
  return tween;
}

}  // namespace Engine::Tweening
