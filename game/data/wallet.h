#pragma once

#include "engine/event.h"
#include "game/data/classes.h"
#include "game/data/enums.h"

#include <deque>
#include <optional>

namespace Fenra::Database::Wallet {

// Everything the player owns, one entry per item type in order of first use: a count (`value`), a
// pending amount earned but not yet delivered (`cacheValue`) and a cap (`max`, tickets only).
// Main thread only.
//
// The list is loaded from the saved preference "Wallet" at its first use (PrefsHelper::Wallet; an
// absent, empty or unreadable text gives an empty wallet) and saved whole, with a flush, after
// every change: the JSON array of the entries in list order, each {"type","value","cacheValue","max"}.
//
// The first time an operation touches a type without an entry, the entry is appended with its
// first-use values and the wallet is saved: Coin InitialCoin; Hint_Remove, Hint_Double_Point,
// Hint_Extra_Move and Hint_Fifty_Fifty BoosterInitialFreePcs; Ticket TicketInitialMax with max
// TicketInitialMax as well, fixed from then on; every other type 0. The remote values are read
// from RemoteConfigManager as they are at that moment (built-in defaults when none exists).
//
// Every change follows one order: find or create the entry, change the one field, save, then (for
// count changes only) raise onChanged, so listeners read the saved, changed value. Nothing clamps:
// counts may exceed max or go below 0; sums of counts and of pending amounts stop at the ends of
// the int range (game/util/saturating.h), so a huge reward never wraps a count negative.
class Wallet {
 public:
  Wallet() = delete;

  // The entry of the type, or null. Valid until Unload.
  static Classes::WalletItem* GetItem(ItemType type);
  // Appends the first-use entry of the type and saves; an existing entry is returned unchanged.
  static Classes::WalletItem& AddItem(ItemType type);

  static int GetCount(ItemType type);
  static int GetCacheCount(ItemType type);
  static int GetMax(ItemType type);

  // Sets the count, saves, then raises onChanged, also when the count is unchanged.
  static void UpdateItem(ItemType type, int value);
  // Adds to (saturating) or sets the pending amount and saves; no event.
  static void AddCacheValue(ItemType type, int value);
  static void SetCacheValue(ItemType type, int value);

  // The single and ten-piece coin prices of the data store's consumable price of the type; 0 with
  // the error "Consumable Price Not Found" when there is none.
  static int GetPrice(ItemType type);
  static int GetTenPrice(ItemType type);

  // Writes the whole list to the saved preference and flushes.
  static void Save();

  // Raises onChanged without changing anything, so counters refresh.
  static void ForceUpdateItem(ItemType type);

  // True while the saved date-time "FreeTicket" lies after the current local time; a missing key
  // is first written as now (so it reads false).
  static bool HaveFreeTicket();
  // True when some entry has a non-zero pending amount.
  static bool HaveCache();

  // Drops the list in memory; the next use loads it again from the saved preference.
  static void Unload();

  inline static Engine::Event<ItemType> onChanged;

 private:
  static std::deque<Classes::WalletItem>& Items();
  static Classes::WalletItem& Entry(ItemType type);

  // A deque, so that entries stay where they are while others are appended.
  inline static std::optional<std::deque<Classes::WalletItem>> items;
};

}  // namespace Fenra::Database::Wallet
