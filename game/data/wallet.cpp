/*
 * Holds the player's items in one static list that Items loads on demand, and writes the whole
 * list back after a change. The count, pending and cap functions go through Entry, so even a plain
 * read such as GetCount can append an entry and save. GetItem and HaveCache only look and create
 * nothing. Prices come from the Database and the free ticket from its own preference key, apart
 * from the list.
 */
#include "game/data/wallet.h"

#include "engine/date_time.h"
#include "engine/log.h"
#include "game/core/constants.h"
#include "game/core/pref_keys.h"
#include "game/core/prefs_helper.h"
#include "game/core/remote_config_manager.h"
#include "game/data/database.h"
#include "game/util/saturating.h"

#include <algorithm>
#include <string>
#include <vector>

namespace Fenra::Database::Wallet {
namespace {

using Classes::WalletItem;

// The remote values the first-use entries start from, as they are now.
struct InitialValues {
  int initialCoin = Constants::RemoteDefaults::InitialCoin;
  int boosterInitialFreePcs = Constants::RemoteDefaults::BoosterInitialFreePcs;
  int ticketInitialMax = Constants::RemoteDefaults::TicketInitialMax;
};

InitialValues CurrentInitialValues() {
  const RemoteConfigManager* remote = RemoteConfigManager::Instance();
  if (remote == nullptr) {
    Engine::Log::Operation(Engine::LogLevel::Warning, "Wallet",
                           "no RemoteConfigManager exists; a new item starts from the built-in values");
    return {};
  }
  // Filled by position: the order must match the fields of InitialValues, and since all three are
  // ints the compiler would not notice a swap.
  return {remote->InitialCoin, remote->BoosterInitialFreePcs, remote->TicketInitialMax};
}

WalletItem FirstUseItem(ItemType type) {
  WalletItem item;
  item.type = type;
  switch (type) {
    case ItemType::Coin: item.value = CurrentInitialValues().initialCoin; break;
    case ItemType::Hint_Remove:
    case ItemType::Hint_Double_Point:
    case ItemType::Hint_Extra_Move:
    case ItemType::Hint_Fifty_Fifty: item.value = CurrentInitialValues().boosterInitialFreePcs; break;
    case ItemType::Ticket:
      item.value = CurrentInitialValues().ticketInitialMax;
      // Copied from the value just set, so the count must come first; a remote value of 5 gives 5
      // tickets with a cap of 5.
      item.max = item.value;
      break;
    default: break;
  }
  return item;
}

Classes::ItemPrice ConsumablePrice(ItemType type) {
  if (::Fenra::Database::Database* database = ::Fenra::Database::Database::Instance()) {
    return database->GetConsumablePrice(type);
  }
  Engine::Log::Error("Consumable Price Not Found");
  return {type, 0, 0};
}

}  // namespace

std::deque<WalletItem>& Wallet::Items() {
  if (!items) {
    std::optional<std::vector<WalletItem>> saved = PrefsHelper::Wallet();
    // Set before looking at what was saved, so an absent wallet counts as loaded and empty and is
    // not read again on each call.
    items.emplace();
    if (saved) items->assign(saved->begin(), saved->end());
  }
  return *items;
}

WalletItem* Wallet::GetItem(ItemType type) {
  auto& list = Items();
  // The first match wins if a saved list holds the same type twice.
  const auto it = std::find_if(list.begin(), list.end(), [type](const WalletItem& item) { return item.type == type; });
  return it != list.end() ? &*it : nullptr;
}

WalletItem& Wallet::AddItem(ItemType type) {
  if (WalletItem* existing = GetItem(type)) return *existing;
  WalletItem& item = Items().emplace_back(FirstUseItem(type));
  Save();
  return item;
}

WalletItem& Wallet::Entry(ItemType type) {
  if (WalletItem* existing = GetItem(type)) return *existing;
  return AddItem(type);
}

int Wallet::GetCount(ItemType type) { return Entry(type).value; }

int Wallet::GetCacheCount(ItemType type) { return Entry(type).cacheValue; }

int Wallet::GetMax(ItemType type) { return Entry(type).max; }

void Wallet::UpdateItem(ItemType type, int value) {
  // For a type without an entry, Entry already saves once with the first-use value, and the Save
  // below then writes the new one.
  Entry(type).value = value;
  Save();
  onChanged.Raise(type);
}

void Wallet::AddCacheValue(ItemType type, int value) {
  WalletItem& entry = Entry(type);
  entry.cacheValue = Saturating::Add(entry.cacheValue, value);
  Save();
}

void Wallet::SetCacheValue(ItemType type, int value) {
  Entry(type).cacheValue = value;
  Save();
}

int Wallet::GetPrice(ItemType type) { return ConsumablePrice(type).price; }

int Wallet::GetTenPrice(ItemType type) { return ConsumablePrice(type).tenPrice; }

void Wallet::Save() {
  // Going through Items means a Save right after Unload loads the list first and writes it back,
  // rather than writing an empty one.
  const auto& list = Items();
  PrefsHelper::SetWallet(std::vector<WalletItem>(list.begin(), list.end()));
}

void Wallet::ForceUpdateItem(ItemType type) { onChanged.Raise(type); }

bool Wallet::HaveFreeTicket() {
  const Engine::DateTime now = Engine::LocalNow();
  // The same reading of the clock serves as default and as limit, so a missing key compares equal
  // and the strict comparison gives false.
  return PrefsHelper::GetTime(std::string(PrefKeys::FreeTicket), now) > now;
}

bool Wallet::HaveCache() {
  const auto& list = Items();
  // Tests for non-zero rather than positive, so a negative pending amount counts too.
  return std::any_of(list.begin(), list.end(), [](const WalletItem& item) { return item.cacheValue != 0; });
}

// Pointers and references from GetItem or AddItem dangle after this, and a change made through
// them without Save is lost.
void Wallet::Unload() { items.reset(); }

}  // namespace Fenra::Database::Wallet
