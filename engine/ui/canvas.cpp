/*
 * Invalidates caches built from the hierarchy whenever a canvas comes or goes.
 */
#include "engine/ui/canvas.h"

#include "engine/ui/rect_transform.h"

namespace Engine::UI {

Canvas::Canvas() { RectTransform::MarkHierarchyChanged(); }

Canvas::~Canvas() { RectTransform::MarkHierarchyChanged(); }

}  // namespace Engine::UI
