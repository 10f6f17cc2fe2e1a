#pragma once

#include "engine/component.h"
#include "engine/event.h"
#include "game/data/enums.h"

namespace Fenra::UI::Modules::Ticket {

// The ticket cost beside a play button, on the node of a text label: the translated "x1", or the
// free-ticket sign (ItemModule::DrawInfinity) during a free-ticket period. It redraws on ticket
// changes of the wallet and on language changes while enabled, and at each enable; it does not
// follow the clock, so a period that runs out keeps the sign until the next ticket change or
// enable.
class CountText final : public Engine::Component {
 public:
  // Redraws for a ticket change; other items leave the label alone.
  void UpdateText(ItemType type);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  Engine::Subscription walletChanged_;
  Engine::Subscription languageChanged_;
};

}  // namespace Fenra::UI::Modules::Ticket
