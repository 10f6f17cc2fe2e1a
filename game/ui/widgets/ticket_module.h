#pragma once

#include "engine/event.h"
#include "engine/object.h"
#include "engine/ui/text.h"
#include "game/ui/widgets/item_module.h"

namespace Fenra {

// The ticket counter: the count as "n/max" (or the free-ticket sign, ItemModule) and beside it a
// countdown that follows the one-second ticket clock (TimeManager). During a free-ticket period it
// counts the period down in yellow and reads the translated "End" once it has run out; otherwise
// it counts down to the next ticket in white, and stays empty while the wallet is full.
class TicketModule final : public ItemModule {
 public:
  TicketModule() { type = ItemType::Ticket; }

  // The countdown label (scene data; may be absent).
  Engine::WeakRef<Engine::UI::Text> timeText;

  // Redraws the countdown from the clock (no clock: nothing left of either countdown).
  void UpdateTimerText();

 protected:
  void OnCounterEnabled() override;
  void OnCounterDisabled() override;

 private:
  Engine::Subscription freeTicketTimeChanged_;
  Engine::Subscription ticketRefillTimeChanged_;
  Engine::Subscription languageChanged_;
};

}  // namespace Fenra
