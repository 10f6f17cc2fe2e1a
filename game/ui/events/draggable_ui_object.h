#pragma once

#include "engine/component.h"
#include "engine/math.h"
#include "engine/ui/pointer_event_data.h"

#include <functional>

namespace Engine::UI {
class Image;
class RectTransform;
}  // namespace Engine::UI

namespace Fenra::UI::Events {

// Lets a UI image be dragged and snaps it back to where the drag began when it is dropped.
class DraggableUIObject : public Engine::Component,
                          public Engine::UI::IBeginDragHandler,
                          public Engine::UI::IDragHandler,
                          public Engine::UI::IDropHandler {
 public:
  std::function<void()> onBeginDrag;
  // The object's world position before it follows the pointer.
  std::function<void(Engine::Vector3)> onDrag;
  // The object's world position before it snaps back.
  std::function<void(Engine::Vector3)> onDrop;

  // The image on this component's node, or null.
  Engine::UI::Image* Image() const;

  void HandleBeginDrag(const Engine::UI::PointerEventData& data) override;
  void HandleDrag(const Engine::UI::PointerEventData& data) override;
  void HandleDrop(const Engine::UI::PointerEventData& data) override;

 private:
  Engine::UI::RectTransform* Rect() const;
  void SetRaycastTarget(bool value) const;

  Engine::Vector3 startPosition_{};
};

}  // namespace Fenra::UI::Events
