/*
 * Passes item reads and changes straight to the static Wallet functions and keeps no state of its
 * own; only Add makes two wallet calls, a read and then a write.
 */
#include "game/data/item_extensions.h"

#include "game/data/wallet.h"
#include "game/util/saturating.h"

namespace Fenra::Extensions::Database::ExtensionMethods {

using ::Fenra::Database::Wallet::Wallet;

int Count(ItemType type) { return Wallet::GetCount(type); }

// With a count of 5 and a plusValue of -8, UpdateItem receives the total -3, not the change.
void Add(ItemType type, int plusValue) { Wallet::UpdateItem(type, Saturating::Add(Count(type), plusValue)); }

void SetCount(ItemType type, int value) { Wallet::UpdateItem(type, value); }

void AddCache(ItemType type, int plusValue) { Wallet::AddCacheValue(type, plusValue); }

int CacheCount(ItemType type) { return Wallet::GetCacheCount(type); }

void SetCacheCount(ItemType type, int value) { Wallet::SetCacheValue(type, value); }

int Max(ItemType type) { return Wallet::GetMax(type); }

int Price(ItemType type) { return Wallet::GetPrice(type); }

int TenPrice(ItemType type) { return Wallet::GetTenPrice(type); }

}  // namespace Fenra::Extensions::Database::ExtensionMethods
