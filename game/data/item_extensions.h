#pragma once

#include "game/data/enums.h"

// The item-count helpers the game reads and changes the wallet through
// (game/data/wallet.h: every changing helper saves the wallet; count changes raise
// Wallet::onChanged, pending-amount changes raise nothing; an item without an entry is first
// created with its first-use value).
namespace Fenra::Extensions::Database::ExtensionMethods {

int Count(ItemType type);
// Count + plusValue; a negative plusValue spends. Nothing clamps: the count may go below 0 or
// above Max, but the sum stops at the ends of the int range instead of wrapping.
void Add(ItemType type, int plusValue);
void SetCount(ItemType type, int value);
void AddCache(ItemType type, int plusValue);
int CacheCount(ItemType type);
void SetCacheCount(ItemType type, int value);
int Max(ItemType type);
int Price(ItemType type);
int TenPrice(ItemType type);

}  // namespace Fenra::Extensions::Database::ExtensionMethods
