/*
 * Labels a wheel slice with its count and looks up its weight per tour.
 */
#include "game/modes/wheel/wheel_element.h"

#include "engine/ui/text.h"

#include <string>

namespace Fenra::GameMode::ZazirAvEzi {

void WheelElement::UpdateText() const {
  if (type != WheelResult::Coin && type != WheelResult::Popularity) return;
  if (Engine::UI::Text* label = text.Get()) label->SetText(std::to_string(count));
}

int WheelElement::RateOf(int tour) const {
  // With rates {5, 2}, tour 1 gives 2, while tours 2 and -1 give 0.
  if (tour < 0 || static_cast<std::size_t>(tour) >= rates.size()) return 0;
  return rates[static_cast<std::size_t>(tour)];
}

}  // namespace Fenra::GameMode::ZazirAvEzi
