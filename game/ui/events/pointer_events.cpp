/*
 * Turns each pointer callback of the engine into a hook call followed by a group invocation.
 * RaiseGroup finds the first group of the kind, applies its topmost test and sends the listeners
 * the pointer's point on this component's rectangle. MyRect supplies that rectangle to RaiseGroup
 * and to the drag hook.
 */
#include "game/ui/events/pointer_events.h"

#include "engine/node.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "game/util/generic_extensions.h"

#include <vector>

namespace Fenra::UI::Events {

Engine::UI::RectTransform* PointerEvents::MyRect() {
  // The weak handle reads null before the first use and once the transform is gone; both cases
  // lead to a new lookup.
  if (Engine::UI::RectTransform* rect = myRect_.Get()) return rect;
  Engine::UI::RectTransform* rect = Engine::UI::RectTransform::Of(GetNode());
  myRect_ = rect;
  return rect;
}

PointerEvents::PointerEventGroup& PointerEvents::AddPointerEventGroup(EventTriggerType type, bool justTriggerOnTop) {
  return pointerEvents_.emplace_back(type, justTriggerOnTop);
}

PointerEvents::PointerEventGroup* PointerEvents::FindPointerEventGroup(EventTriggerType type) {
  for (PointerEventGroup& group : pointerEvents_) {
    if (group.triggerType == type) return &group;
  }
  return nullptr;
}

void PointerEvents::HandlePointerDown(const Engine::UI::PointerEventData& data) {
  OnPointerDown();
  RaiseGroup(EventTriggerType::PointerDown, data);
}

void PointerEvents::HandlePointerUp(const Engine::UI::PointerEventData& data) {
  OnPointerUp();
  RaiseGroup(EventTriggerType::PointerUp, data);
}

void PointerEvents::HandlePointerEnter(const Engine::UI::PointerEventData& data) {
  OnPointerEnter();
  RaiseGroup(EventTriggerType::PointerEnter, data);
}

void PointerEvents::HandlePointerExit(const Engine::UI::PointerEventData& data) {
  OnPointerExit();
  RaiseGroup(EventTriggerType::PointerExit, data);
}

void PointerEvents::HandleBeginDrag(const Engine::UI::PointerEventData& data) {
  OnBeginDrag();
  RaiseGroup(EventTriggerType::BeginDrag, data);
}

void PointerEvents::HandleDrag(const Engine::UI::PointerEventData& data) {
  // The hook gets its own point; RaiseGroup works the point out again after the hook has run.
  OnDrag(Extensions::Generic::ExtensionMethods::ScreenPosition(data, MyRect()));
  RaiseGroup(EventTriggerType::Drag, data);
}

void PointerEvents::HandleEndDrag(const Engine::UI::PointerEventData& data) {
  OnEndDrag();
  RaiseGroup(EventTriggerType::EndDrag, data);
}

void PointerEvents::RaiseGroup(EventTriggerType type, const Engine::UI::PointerEventData& data) {
  PointerEventGroup* group = FindPointerEventGroup(type);
  if (group == nullptr) return;
  if (group->justTriggerOnTop) {
    const Engine::UI::EventSystem* events = Engine::UI::EventSystem::Current();
    // Without an event system nothing can tell what is on top, so the group stays silent.
    if (events == nullptr) return;
    const std::vector<Engine::UI::RaycastResult> hits = events->RaycastAll(data.position);
    // The node must match exactly: when a child of this node is the front hit, the group is not
    // raised.
    if (hits.empty() || hits.front().node != GetNode()) return;
  }
  const EventData eventData{Extensions::Generic::ExtensionMethods::ScreenPosition(data, MyRect())};
  group->TriggerEvent().Invoke(eventData);
}

}  // namespace Fenra::UI::Events
