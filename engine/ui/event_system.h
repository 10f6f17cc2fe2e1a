#pragma once

#include "engine/event.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/ui/pointer_event_data.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Engine {
class Host;
class Node;
}  // namespace Engine

namespace Engine::UI {

class Canvas;
class CanvasGroup;
class Graphic;
class GraphicRaycaster;
class RectMask2D;
class RectTransform;

struct RaycastResult {
  Node* node = nullptr;
  Graphic* graphic = nullptr;
};

// Hit testing and pointer events for the UI of one host (one pointer: the mouse, a touch, or a
// script's tap).
//
// A graphic is hit at a point when: it is a raycast target, active and enabled; the nearest
// GraphicRaycaster at or above it is active and enabled; no CanvasGroup on the way up blocks
// raycasts; the point lies inside its (possibly rotated) rectangle and inside the clip rectangle of
// every RectMask2D above it. Hits are ordered topmost first: the drawing order, which is by the
// sorting order of the top-level canvases, then scene order (later children on top); the draw list
// shares the rule (DrawingSortingOrder in draw_list.h).
//
// Pointer events are dispatched at once, on the main thread, from the Pointer* calls: down and
// up to the handlers of the node under the pointer; click on release over the same click handler
// that saw the press; enter and exit as the topmost node changes (to every handler from the old
// and new nodes up to their common ancestor); begin drag once the pointer moved dragThreshold
// units from the press, then drag at every move and end drag on release; drop on release over a
// drop handler while dragging.
//
// In detail:
// - A node whose destruction was asked for (it lives until the end of the frame) takes no more
//   hits; a graphic without a rect transform gets one when it is first hit-tested.
// - The handler of an event is the first active and enabled component implementing it, from the
//   node under the pointer up the tree. Up goes to the up handler found from the node pressed,
//   wherever the release happens, so a pressed control always hears its release.
// - Enter, exit, begin drag, drag and end drag go to every handler of that kind on the node.
// - The drag belongs to the first node, from the pressed one up, with a drag or begin-drag
//   handler. When it is another node than the pressed one, beginning the drag ends the press: the
//   pressed control hears up, and no click follows.
// - A release (or press) at a new place first moves the pointer there.
// - Handlers may switch nodes off or destroy them while being called: the event system holds
//   only weak handles between calls and skips what is gone, inactive or disabled.
class EventSystem {
 public:
  explicit EventSystem(Host& host);
  ~EventSystem();
  EventSystem(const EventSystem&) = delete;
  EventSystem& operator=(const EventSystem&) = delete;

  // The event system of the running host, or null.
  static EventSystem* Current();

  std::vector<RaycastResult> RaycastAll(Vector2 point) const;
  // Why the node cannot be hit at the point, or none when its subtree holds the topmost hit there
  // (scripts report this when a tap cannot reach a node).
  std::optional<std::string> WhyNotHit(const Node* node, Vector2 point) const;

  void PointerDown(Vector2 point);
  void PointerMove(Vector2 point);
  void PointerUp(Vector2 point);
  // Down and up at one point, as a quick tap.
  void Tap(Vector2 point);

  // Raised at every press, before its down handler hears it, with the topmost node under the
  // pointer (null when nothing takes the hit): a focused text field ends its edit at a press
  // elsewhere.
  Event<Node*>& OnPress() { return onPress_; }

  float DragThreshold() const { return dragThreshold_; }
  void SetDragThreshold(float units) { dragThreshold_ = units; }
  bool PointerIsDown() const { return pressed_; }

 private:
  // Why a graphic is not hit; the order is the order of the checks (and how much a diagnosis
  // tells: a later reason means the graphic passed the earlier checks).
  enum class Miss : std::uint8_t {
    None,
    OutsideRect,
    GraphicDisabled,
    NotRaycastTarget,
    NoRaycaster,
    RaycasterDisabled,
    GroupBlocks,
    OutsideMask,
    BeingDestroyed,
  };
  struct MissReport {
    Miss miss = Miss::None;
    const Object* cause = nullptr;  // the component or node that stops the hit
  };
  // A graphic of the active scene with what stands above it, kept until the tree changes shape.
  struct HitCandidate {
    Graphic* graphic = nullptr;
    RectTransform* rect = nullptr;
    GraphicRaycaster* raycaster = nullptr;     // the nearest one at or above, or null
    std::uint32_t groupsBegin = 0, groupsEnd = 0;  // into groups_, nearest first
    std::uint32_t masksBegin = 0, masksEnd = 0;    // into masks_
    std::uint32_t canvasesBegin = 0, canvasesEnd = 0;  // into canvases_, nearest first
  };
  struct BuildContext;

  void RefreshCandidates() const;
  void RefreshBounds() const;
  void Collect(Node& node, BuildContext& context) const;
  MissReport Check(const HitCandidate& candidate, Vector2 point) const;
  int SortingOrderOf(const HitCandidate& candidate) const;

  // Pointer processing.
  void MoveTo(Vector2 point);
  void UpdateHover(Node* target);
  void ProcessDrag();
  void CancelPress();
  void RefreshData();

  Host& host_;
  Event<Node*> onPress_;
  float dragThreshold_ = 10;
  bool pressed_ = false;
  PointerEventData data_;
  WeakRef<Object> pressHandler_;  // the down handler that took the press
  WeakRef<Object> clickHandler_;  // the click handler found from the press
  WeakRef<Object> dragHandler_;   // the node whose drag handlers take the drag
  WeakRef<Object> hovered_;       // the node the pointer entered last
  WeakRef<Object> upHandler_;     // the up handler found from the press
  WeakRef<Node> pressNode_;
  WeakRef<Node> current_;
  std::vector<WeakRef<Node>> hoveredNodes_;  // the entered node and its ancestors, deepest first
  bool eligibleForClick_ = false;

  // World bounds of every candidate (x min, y min, x max, y max), slightly widened: a quick
  // rejection before the exact test. Kept until anything moves.
  struct Bounds {
    float xMin, yMin, xMax, yMax;
  };

  mutable std::vector<HitCandidate> candidates_;
  mutable std::vector<Bounds> bounds_;
  mutable std::vector<std::uint64_t> boundsStamps_;  // the world stamp each bound was taken at
  mutable std::uint64_t boundsVersion_ = 0;
  mutable std::vector<CanvasGroup*> groups_;
  mutable std::vector<RectMask2D*> masks_;
  mutable std::vector<Canvas*> canvases_;
  mutable std::uint64_t candidatesVersion_ = 0;
};

}  // namespace Engine::UI
