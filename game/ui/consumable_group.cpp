/*
 * Shows the leading part of a node list, comparing as signed so negative counts hide everything.
 */
#include "game/ui/consumable_group.h"

#include "engine/node.h"

namespace Fenra {

void ConsumableGroup::SetCount(int count) {
  for (std::size_t i = 0; i < objects.size(); ++i) {
    if (Engine::Node* object = objects[i].Get()) object->SetActive(static_cast<long long>(i) < count);
  }
}

}  // namespace Fenra
