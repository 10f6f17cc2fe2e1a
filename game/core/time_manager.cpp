/*
 * Refills tickets and runs the ticket countdowns from saved times. Start launches Clock, which
 * calls UpdateTicket before its first wait, so the countdowns are set without a second's delay.
 * UpdateTicket publishes its result through SetTicketRefill or SetFreeTicket, which raise their
 * event on each call, even for an equal value.
 */
#include "game/core/time_manager.h"

#include "engine/awaiters.h"
#include "engine/log.h"
#include "game/core/pref_keys.h"
#include "game/core/prefs_helper.h"
#include "game/core/remote_config_manager.h"
#include "game/data/item_extensions.h"
#include "game/data/wallet.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

namespace Fenra {
namespace {

namespace Items = Fenra::Extensions::Database::ExtensionMethods;

int TicketRefillSeconds() {
  const RemoteConfigManager* remote = RemoteConfigManager::Instance();
  return remote != nullptr ? remote->TicketRefillTime : TimeManager::DefaultTicketRefillTime;
}

}  // namespace

void TimeManager::Start() { StartTask(Clock()); }

void TimeManager::SetTicketRefill(Engine::TimeSpan value) {
  ticketRefill = value;
  onTicketRefillTimeChanged.Raise();
}

void TimeManager::SetFreeTicket(Engine::TimeSpan value) {
  freeTicket = value;
  onFreeTicketTimeChanged.Raise();
}

// Owned by the component's task scope: it ends with the component.
Engine::Task<void> TimeManager::Clock() {
  while (true) {
    UpdateTicket(Engine::LocalNow());
    co_await Engine::WaitSeconds(1.0);
    PrefsHelper::SetPlayTime(PrefsHelper::PlayTime() + 1);
  }
}

void TimeManager::UpdateTicket(Engine::DateTime now) {
  const std::string freeTicketKey(PrefKeys::FreeTicket);
  const std::string lastTicketKey(PrefKeys::LastTicketTime);

  const Engine::DateTime freeUntil = PrefsHelper::GetTime(freeTicketKey, now);
  if (Database::Wallet::Wallet::HaveFreeTicket()) {
    SetFreeTicket(freeUntil - now);
    return;
  }

  const int refillSeconds = TicketRefillSeconds();
  // Keeps a zero period out of the division below.
  if (refillSeconds <= 0) {
    Engine::Log::Error("TimeManager::UpdateTicket() --> TicketRefillTime is {}; tickets do not refill", refillSeconds);
    SetTicketRefill(Engine::TimeSpan{});
    return;
  }
  Engine::DateTime lastTicket = PrefsHelper::GetTime(lastTicketKey, now);
  const double elapsedSeconds = (now - lastTicket).TotalSeconds();
  // With a 300-second period, 950 elapsed seconds give 3 periods, so 1 ticket of at most 5 becomes
  // 4. A negative elapsed time gives a negative number and adds nothing.
  const auto periods = static_cast<std::int64_t>(std::floor(elapsedSeconds / refillSeconds));
  if (periods > 0) {
    const int count = Items::Count(ItemType::Ticket);
    const int max = Items::Max(ItemType::Ticket);
    // A count already above the maximum is left alone, not cut down to it.
    if (count < max) {
      const std::int64_t refilled = std::min<std::int64_t>(static_cast<std::int64_t>(count) + periods, max);
      Items::SetCount(ItemType::Ticket, static_cast<int>(refilled));
    }
    // Done at a full count too, so time spent at the maximum is not saved up for later refills.
    PrefsHelper::SetTime(lastTicketKey, now);
    lastTicket = PrefsHelper::GetTime(lastTicketKey, now);
  }

  if (Items::Count(ItemType::Ticket) < Items::Max(ItemType::Ticket)) {
    SetTicketRefill(lastTicket.AddSeconds(refillSeconds) - now);
  } else {
    SetTicketRefill(Engine::TimeSpan{});
  }
}

}  // namespace Fenra
