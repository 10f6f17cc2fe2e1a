#pragma once

#include "engine/object.h"

#include <vector>

namespace Engine {
class Node;
namespace UI {
class RectTransform;
}
}  // namespace Engine

namespace Fenra {

class ShopRewardedCoinPack;
class ShopRewardedTicketPack;

// Tickets per rewarded ad of the shop's ticket pack: two, a little less than half the ticket cap,
// so one ad is worth a couple of plays without making the refill pointless.
inline constexpr int kShopTicketPackReward = 2;

struct ShopSectionsParts {
  // One per section, in ShopTab order: the scroll targets.
  std::vector<Engine::WeakRef<Engine::UI::RectTransform>> sections;
  std::vector<ShopRewardedCoinPack*> coinPacks;
  std::vector<ShopRewardedTicketPack*> ticketPacks;
};

// The shop's four sections under the content node (hung from its top, one below the other,
// sectionHeight apart), each "<Special|Gold|Ticket|Hint>" with its title and items: Special the
// free coin and free ticket packs, Gold the free coin pack, Ticket the free ticket pack, Hint the
// free coin pack (hints are bought with coins). Each item is a card "<Coin|Ticket>Pack" with its
// icon, its amount "Count" and its press "WatchButton". Nothing without a content node.
ShopSectionsParts BuildShopSections(Engine::Node* content, float sectionHeight);

}  // namespace Fenra
