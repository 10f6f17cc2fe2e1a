#pragma once

#include <cstdint>

namespace Engine::Tweening {

// Easing curves. Every curve maps 0 to 0 and 1 to 1 (Back and Elastic overshoot in between).
enum class Ease : std::uint8_t {
  Linear,
  InSine, OutSine, InOutSine,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InQuart, OutQuart, InOutQuart,
  InQuint, OutQuint, InOutQuint,
  InExpo, OutExpo, InOutExpo,
  InCirc, OutCirc, InOutCirc,
  InElastic, OutElastic, InOutElastic,
  InBack, OutBack, InOutBack,
  InBounce, OutBounce, InOutBounce,
};

// The ease of a tween that sets none.
constexpr Ease kDefaultEase = Ease::OutQuad;

// The eased fraction for a time fraction t in [0, 1] (clamped).
float Evaluate(Ease ease, float t);

}  // namespace Engine::Tweening
