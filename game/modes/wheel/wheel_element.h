#pragma once

#include "engine/object.h"
#include "game/modes/wheel/wheel_result.h"

#include <vector>

namespace Engine::UI {
class Text;
}
namespace Fenra::UI::Animation {
class UIAnimation;
}

namespace Fenra::GameMode::ZazirAvEzi {

// One slice of the wheel, as the entry screen's builder authors it.
struct WheelElement {
  // What the slice gives.
  WheelResult type = WheelResult::Ticket;
  // The slice's label: the count on the coin and popularity slices, the authored label otherwise.
  Engine::WeakRef<Engine::UI::Text> text;
  // Coins or popularity points; the other kinds ignore it.
  int count = 0;
  // The wheel's z rotation, in degrees, at which this slice stands under the pin.
  float angle = 0;
  // Its position is where the prize's icons start their flight.
  Engine::WeakRef<Fenra::UI::Animation::UIAnimation> onSelectAnimation;
  // The slice's weight in each tour (index = tour).
  std::vector<int> rates;

  // The coin and popularity slices show their count in decimal; the others keep their label.
  void UpdateText() const;
  // The weight in the tour; 0 for a tour the list does not reach.
  int RateOf(int tour) const;
};

}  // namespace Fenra::GameMode::ZazirAvEzi
