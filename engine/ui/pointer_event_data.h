#pragma once

#include "engine/math.h"

namespace Engine {
class Node;
}

namespace Engine::UI {

// One pointer's state as the event system hands it to the handlers. Positions are in world
// units (the reference canvas: the screen of this toolkit).
struct PointerEventData {
  Vector2 position;
  Vector2 pressPosition;
  // The movement since the last pointer event.
  Vector2 delta;
  // The node whose handler took the press (null when none did).
  Node* pointerPress = nullptr;
  // The node whose handler takes the drag (null when none).
  Node* pointerDrag = nullptr;
  // The node the pointer is over: the topmost hit (null when none).
  Node* pointerCurrentRaycast = nullptr;
  bool dragging = false;
};

// Handlers are components that also derive from one or more of these. An event goes to the
// topmost node under the pointer and from there up the tree to the first active and enabled
// component that handles that kind.
class IPointerDownHandler {
 public:
  virtual ~IPointerDownHandler() = default;
  virtual void HandlePointerDown(const PointerEventData& data) = 0;
};
class IPointerUpHandler {
 public:
  virtual ~IPointerUpHandler() = default;
  virtual void HandlePointerUp(const PointerEventData& data) = 0;
};
class IPointerClickHandler {
 public:
  virtual ~IPointerClickHandler() = default;
  virtual void HandlePointerClick(const PointerEventData& data) = 0;
};
class IPointerEnterHandler {
 public:
  virtual ~IPointerEnterHandler() = default;
  virtual void HandlePointerEnter(const PointerEventData& data) = 0;
};
class IPointerExitHandler {
 public:
  virtual ~IPointerExitHandler() = default;
  virtual void HandlePointerExit(const PointerEventData& data) = 0;
};
class IBeginDragHandler {
 public:
  virtual ~IBeginDragHandler() = default;
  virtual void HandleBeginDrag(const PointerEventData& data) = 0;
};
class IDragHandler {
 public:
  virtual ~IDragHandler() = default;
  virtual void HandleDrag(const PointerEventData& data) = 0;
};
class IEndDragHandler {
 public:
  virtual ~IEndDragHandler() = default;
  virtual void HandleEndDrag(const PointerEventData& data) = 0;
};
class IDropHandler {
 public:
  virtual ~IDropHandler() = default;
  virtual void HandleDrop(const PointerEventData& data) = 0;
};

}  // namespace Engine::UI
