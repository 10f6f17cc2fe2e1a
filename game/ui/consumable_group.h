#pragma once

#include "engine/component.h"
#include "engine/object.h"

#include <vector>

namespace Engine {
class Node;
}

namespace Fenra {

// A row of objects of which the first n are shown (pips, stars, charges).
class ConsumableGroup : public Engine::Component {
 public:
  // Scene data, in showing order. Missing entries are skipped.
  std::vector<Engine::WeakRef<Engine::Node>> objects;

  // Activates the objects at positions below count and deactivates the others (count 0 or less
  // hides all, a count beyond the list shows all).
  void SetCount(int count);
};

}  // namespace Fenra
