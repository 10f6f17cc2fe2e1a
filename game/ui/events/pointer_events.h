#pragma once

#include "engine/component.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/ui/pointer_event_data.h"
#include "game/ui/events/listener_list.h"

#include <cstdint>
#include <deque>
#include <functional>

namespace Engine::UI {
class RectTransform;
}

namespace Fenra::UI::Events {

// The component through which the game's touchable UI objects receive pointer input. For each of
// the seven pointer events it gets from the event system it first calls an overridable hook (for
// subclasses reacting in code) and then raises the first event group of that kind configured by
// the prefab (for reactions bound without code).
class PointerEvents : public Engine::Component,
                      public Engine::UI::IPointerDownHandler,
                      public Engine::UI::IPointerUpHandler,
                      public Engine::UI::IPointerEnterHandler,
                      public Engine::UI::IPointerExitHandler,
                      public Engine::UI::IBeginDragHandler,
                      public Engine::UI::IDragHandler,
                      public Engine::UI::IEndDragHandler {
 public:
  // The event kinds a group answers.
  enum class EventTriggerType : std::uint8_t { PointerEnter, PointerExit, PointerDown, PointerUp, Drag, BeginDrag, EndDrag };

  struct EventData {
    // The pointer's position as a world point on the plane of this component's rectangle.
    Engine::Vector3 screenPosition;
  };

  using Listener = std::function<void(const EventData&)>;

  class PointerEventGroup {
   public:
    explicit PointerEventGroup(EventTriggerType type, bool onTop = false) : triggerType(type), justTriggerOnTop(onTop) {}

    EventTriggerType triggerType;
    // Raise the group only while this component's node is the topmost one under the pointer.
    bool justTriggerOnTop = false;

    ListenerList<const EventData&>& TriggerEvent() { return triggerEvent_; }
    ListenerId AddListener(Listener listener) { return triggerEvent_.AddListener(std::move(listener)); }
    bool RemoveListener(ListenerId id) { return triggerEvent_.RemoveListener(id); }

   private:
    ListenerList<const EventData&> triggerEvent_;
  };

  // The rect transform of this component's node, looked up (added when missing) on first use.
  Engine::UI::RectTransform* MyRect();

  // Prefab set-up: appends a group. Only the first group of a kind is ever raised. The reference
  // stays valid for the component's life.
  PointerEventGroup& AddPointerEventGroup(EventTriggerType type, bool justTriggerOnTop = false);
  // The group of that kind that is raised, or null.
  PointerEventGroup* FindPointerEventGroup(EventTriggerType type);

  void HandlePointerDown(const Engine::UI::PointerEventData& data) final;
  void HandlePointerUp(const Engine::UI::PointerEventData& data) final;
  void HandlePointerEnter(const Engine::UI::PointerEventData& data) final;
  void HandlePointerExit(const Engine::UI::PointerEventData& data) final;
  void HandleBeginDrag(const Engine::UI::PointerEventData& data) final;
  void HandleDrag(const Engine::UI::PointerEventData& data) final;
  void HandleEndDrag(const Engine::UI::PointerEventData& data) final;

 protected:
  // What a subclass does for each event, before the event's group is raised. Nothing here.
  virtual void OnPointerDown() {}
  virtual void OnPointerUp() {}
  virtual void OnPointerEnter() {}
  virtual void OnPointerExit() {}
  virtual void OnBeginDrag() {}
  // The pointer's world point on this component's rectangle.
  virtual void OnDrag(Engine::Vector3 worldPoint) { static_cast<void>(worldPoint); }
  virtual void OnEndDrag() {}

 private:
  void RaiseGroup(EventTriggerType type, const Engine::UI::PointerEventData& data);

  Engine::WeakRef<Engine::UI::RectTransform> myRect_;
  // A deque, so that references handed out by AddPointerEventGroup stay valid.
  std::deque<PointerEventGroup> pointerEvents_;
};

}  // namespace Fenra::UI::Events
