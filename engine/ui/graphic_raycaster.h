#pragma once

#include "engine/component.h"

namespace Engine::UI {

// Pointer input for the graphics below it: a graphic can be hit only while the nearest
// GraphicRaycaster at or above its node is active and enabled. Disabling the raycasters of a
// subtree switches pointer input off there.
class GraphicRaycaster final : public Component {
 public:
  // Hit testing keeps the raycaster of each graphic; these tell it when raycasters come or go.
  GraphicRaycaster();
  ~GraphicRaycaster() override;
};

}  // namespace Engine::UI
