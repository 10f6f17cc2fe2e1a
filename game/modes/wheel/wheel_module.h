#pragma once

#include "engine/component.h"
#include "engine/object.h"
#include "engine/task.h"
#include "game/modes/wheel/wheel_element.h"

#include <optional>
#include <vector>

namespace Engine::UI {
class RectTransform;
}
namespace Fenra::UI::Animation {
class UIAnimation;
}

namespace Fenra::GameMode::ZazirAvEzi {

class LightAnimation;

// The wheel: the slices, the turning group, the pin that ticks as slices pass under it, and the
// lights. A spin draws a slice by the weights of the current tour and turns the wheel four full
// turns onto it.
class WheelModule : public Engine::Component {
 public:
  // How a spin onto an angle runs.
  struct SpinTiming {
    // The change of the wheel's z rotation, in degrees (negative: clockwise).
    float turn = 0;
    // Seconds.
    float duration = 0;
    // The spin loop plays this long from the start; the stop sound starts at stopDelay.
    float loopTime = 0;
    float stopDelay = 0;
  };

  // Four full turns, in degrees.
  static constexpr float kFullTurns = 1440;

  // Scene data.
  Engine::WeakRef<LightAnimation> lightAnimation;
  // The slices in authored order: the tie-break of the draw.
  std::vector<WheelElement> elements;
  Engine::WeakRef<Engine::UI::RectTransform> wheelGroup;
  Engine::WeakRef<Fenra::UI::Animation::UIAnimation> pinAnimation;
  // The wheel's z angle in the previous frame, and the travel since the spin began (clockwise
  // positive), in degrees.
  float tempRotation = 0;
  float totalDelta = 0;

  // The lights hidden, the idle chase started, the slices' labels filled.
  void Initialize();
  // Stops the idle chase, draws the slice of the current tour, turns the wheel onto it with its
  // sounds and flashes the lights; completes with the landed slice. None, logged and without a turn,
  // when the tour has nothing to draw.
  Engine::Task<std::optional<WheelElement>> Spin();

  // The pure rules of the wheel, called by the above and by tests.
  // The draw bag of the tour: each element's type as many times as its rate there (0 or less adds
  // nothing; a tour the rates do not reach counts as 0).
  static std::vector<WheelResult> BuildBag(const std::vector<WheelElement>& elements, int tour);
  // The first element of the type, in list order; null when none.
  static const WheelElement* LandingElement(const std::vector<WheelElement>& elements, WheelResult target);
  static SpinTiming TimingFor(float angle);
  // The clockwise travel between two z readings in [0, 360): z - previous, less 360 above 180.
  static float TravelDelta(float z, float previous);
  // The pin's z tilt after the travel: upright for the first 15 degrees of each 45, then up to 65
  // degrees over the next 15 and back over the last 15.
  static float PinTilt(float travel);
  // z in [0, 360).
  static float NormalizedAngle(float z);

 protected:
  // The pin follow.
  void Update() override;
};

}  // namespace Fenra::GameMode::ZazirAvEzi
