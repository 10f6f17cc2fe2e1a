#pragma once

#include "game/data/enums.h"
#include "game/data/item_extensions.h"

namespace FenraStudio::FenraLibs::AdsManager {

// Whether the player owns remove-ads: a count of at least 1 (a count above 1 still removes ads).
inline bool OwnsRemoveAds() { return Fenra::Extensions::Database::ExtensionMethods::Count(ItemType::RemoveAds) >= 1; }

}  // namespace FenraStudio::FenraLibs::AdsManager
