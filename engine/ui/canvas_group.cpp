/*
 * Reports a group's creation and destruction as hierarchy changes, because hit testing caches
 * groups.
 */
#include "engine/ui/canvas_group.h"

#include "engine/ui/rect_transform.h"

namespace Engine::UI {

CanvasGroup::CanvasGroup() { RectTransform::MarkHierarchyChanged(); }

CanvasGroup::~CanvasGroup() { RectTransform::MarkHierarchyChanged(); }

}  // namespace Engine::UI
