#pragma once

#include "engine/tween/tween.h"

namespace Engine::UI {
class Slider;
}

namespace Engine::Tweening {

// Moves the slider's value to end over duration (the start read when the tween starts), linked to
// the slider so that it dies with it. A slider destroyed first leaves the tween writing nothing.
Tween SliderValue(UI::Slider& slider, float end, float duration);

}  // namespace Engine::Tweening
