/*
 * Switches its node off once at start, decided by a compile-time constant.
 */
#include "game/menus/developer/platform_modifier.h"

#include "engine/node.h"

namespace Fenra::Developer {

void PlatformModifier::Start() {
  if (!kRunsOnIPhone) GetNode()->SetActive(false);
}

}  // namespace Fenra::Developer
