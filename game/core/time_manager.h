#pragma once

#include "engine/date_time.h"
#include "engine/event.h"
#include "engine/task.h"
#include "engine/singleton_behaviour.h"

namespace Fenra {

// The one-second clock of the main scene. Each tick refills tickets (one per TicketRefillTime
// seconds of the remote settings, up to the ticket maximum, also for time spent outside the game:
// the refill is computed from the saved "LastTicketTime"), counts down a free-ticket period (the
// saved "FreeTicket"), and then, a second of scaled time later, adds one to the saved "PlayTime".
// While the time scale is 0 the clock stands still, so "PlayTime" counts seconds of play.
//
// The instance is the manager created last; it is cleared when that one is destroyed.
class TimeManager final : public SingletonBehaviour<TimeManager, SingleInstanceRule::LastWins> {
 public:
  static TimeManager* Instance() { return instance; }

  // The refill period when no RemoteConfigManager exists.
  static constexpr int DefaultTicketRefillTime = 300;

  // Time left until the next ticket; zero while the ticket count is at its maximum. Setting
  // raises onTicketRefillTimeChanged.
  Engine::TimeSpan TicketRefill() const { return ticketRefill; }
  void SetTicketRefill(Engine::TimeSpan value);
  // Time left of the free-ticket period. Setting raises onFreeTicketTimeChanged.
  Engine::TimeSpan FreeTicket() const { return freeTicket; }
  void SetFreeTicket(Engine::TimeSpan value);

  Engine::TimeSpan ticketRefill;
  Engine::Event<> onTicketRefillTimeChanged;
  Engine::TimeSpan freeTicket;
  Engine::Event<> onFreeTicketTimeChanged;

  // One tick of the ticket clock at the local time now: during a free-ticket period only the
  // period's countdown moves (refilling pauses); otherwise the whole refill periods since
  // "LastTicketTime" add tickets up to the maximum (the remainder is dropped) and "LastTicketTime"
  // moves to now, then the countdown to the next ticket is set.
  void UpdateTicket(Engine::DateTime now);

 protected:
  void Start() override;

 private:
  Engine::Task<void> Clock();
};

}  // namespace Fenra
