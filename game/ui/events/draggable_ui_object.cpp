/*
 * Moves a node with the pointer during a drag and returns it on drop. HandleBeginDrag turns the
 * image's raycast target off and stores the position, HandleDrag overwrites the position, and
 * HandleDrop puts it back and turns the target on.
 */
#include "game/ui/events/draggable_ui_object.h"

#include "engine/log.h"
#include "engine/node.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

namespace Fenra::UI::Events {

Engine::UI::Image* DraggableUIObject::Image() const {
  return GetNode() != nullptr ? GetNode()->GetComponent<Engine::UI::Image>() : nullptr;
}

Engine::UI::RectTransform* DraggableUIObject::Rect() const { return Engine::UI::RectTransform::Of(GetNode()); }

void DraggableUIObject::SetRaycastTarget(bool value) const {
  Engine::UI::Image* image = Image();
  // Without an image only the raycast switch is skipped; the position handling does not need one
  // and goes on.
  if (image == nullptr) {
    Engine::Log::Operation(Engine::LogLevel::Error, "DraggableUIObject", "the node has no image");
    return;
  }
  image->SetRaycastTarget(value);
}

void DraggableUIObject::HandleBeginDrag(const Engine::UI::PointerEventData& /*data*/) {
  SetRaycastTarget(false);
  startPosition_ = Rect()->Position();
  if (onBeginDrag) onBeginDrag();
}

void DraggableUIObject::HandleDrag(const Engine::UI::PointerEventData& data) {
  Engine::UI::RectTransform* rect = Rect();
  if (onDrag) onDrag(rect->Position());
  rect->SetPosition(Engine::Vector3(data.position, 0));
}

void DraggableUIObject::HandleDrop(const Engine::UI::PointerEventData& /*data*/) {
  Engine::UI::RectTransform* rect = Rect();
  if (onDrop) onDrop(rect->Position());
  rect->SetPosition(startPosition_);
  SetRaycastTarget(true);
}

}  // namespace Fenra::UI::Events
