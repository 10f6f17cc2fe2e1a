#pragma once

#include "game/data/enums.h"

#include <array>

namespace Engine {
class Host;
}

namespace Fenra {

class ItemParticleAnimationManager;

// Every item whose icons fly: the wallet items the screens reward, and the boosters, which the
// rank rewards give and which fly to the coin counter.
inline constexpr std::array<ItemType, 9> kFlyingItems = {
    ItemType::Coin,        ItemType::Ticket,      ItemType::PopularityPoint,   ItemType::PerfectAnswer,
    ItemType::Star,        ItemType::Hint_Remove, ItemType::Hint_Double_Point, ItemType::Hint_Extra_Move,
    ItemType::Hint_Fifty_Fifty,
};

// The flights of wallet items on the top-level canvas "ItemParticleCanvas" (sorting order 200,
// over every screen and popup): the manager "ItemParticleAnimationManager" covering it, one sample
// per item of kFlyingItems, each icon a 72 by 72 image of the item's small sprite
// "<type>Icon", and the last-resort target "DefaultFinishPosition" near the top of the screen.
ItemParticleAnimationManager* BuildItemFlights(Engine::Host& host);

}  // namespace Fenra
