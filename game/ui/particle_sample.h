#pragma once

#include "engine/object.h"
#include "engine/ui/rect_transform.h"
#include "game/core/sound_type.h"
#include "game/data/enums.h"

#include <functional>

namespace Engine {
class Node;
}

namespace Fenra {

// Builds one copy of a scene object under the given parent and returns its root node (null when
// it cannot). Our engine has no copying of live objects, so object templates of the scene data
// are prefab functions.
using NodePrefab = std::function<Engine::Node*(Engine::Node* parent)>;

// What the icon flights of one wallet item need: the icon that flies, the fallback target and
// the sounds of a flight.
struct ParticleSample {
  ItemType type = ItemType::Coin;
  // Builds one flying icon; the flight places it.
  NodePrefab iconTemplate;
  // Where the icons go when no counter of the item is on the screen; may be empty. A weak
  // handle: the counter that registered its icon here may go with its screen.
  Engine::WeakRef<Engine::UI::RectTransform> endPositionReference;
  bool playSoundOnComplete = false;
  bool playSoundOnStart = false;
  SoundType onCompleteSound = SoundType::SFX_UI_Click_Generic;
  SoundType onStartSound = SoundType::SFX_UI_Click_Generic;
};

}  // namespace Fenra
