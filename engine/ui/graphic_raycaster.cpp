/*
 * Marks the UI hierarchy changed whenever a raycaster is constructed or destroyed.
 */
#include "engine/ui/graphic_raycaster.h"

#include "engine/ui/rect_transform.h"

namespace Engine::UI {

GraphicRaycaster::GraphicRaycaster() { RectTransform::MarkHierarchyChanged(); }

GraphicRaycaster::~GraphicRaycaster() { RectTransform::MarkHierarchyChanged(); }

}  // namespace Engine::UI
