#pragma once

#include "game/ui/widgets/item_module.h"

namespace Fenra {

// The popularity counter: an ItemModule of popularity points.
class PopularityModule final : public ItemModule {
 public:
  PopularityModule() { type = ItemType::PopularityPoint; }
};

}  // namespace Fenra
