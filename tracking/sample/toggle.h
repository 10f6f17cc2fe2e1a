#pragma once

#include "engine/component.h"
#include "engine/event.h"
#include "engine/object.h"
#include "engine/ui/pointer_event_data.h"

namespace Engine {
class Node;
}

namespace FenraStudio::FenraTrackingSystem::Sample {

class ToggleGroup;

// An on/off control of the sample's screens. A click switches it on (or off, when its group
// allows no toggle to be on); every change of the value raises onValueChanged with the new value.
// In a group, switching it on switches the group's other toggle off first, and a click on the
// toggle that is on leaves it on. The check mark node shows while it is on.
class Toggle final : public Engine::Component, public Engine::UI::IPointerClickHandler {
 public:
  ~Toggle() override;

  Engine::WeakRef<Engine::Node> checkmark;
  bool interactable = true;
  Engine::Event<bool> onValueChanged;

  bool IsOn() const { return isOn_; }
  // Sets the value; raises onValueChanged when it changed.
  void SetIsOn(bool on);

  ToggleGroup* Group() const { return group_; }
  // Joins the group (null: none), leaving the previous one.
  void SetGroup(ToggleGroup* group);

  void HandlePointerClick(const Engine::UI::PointerEventData& data) override;

 private:
  friend class ToggleGroup;

  void ShowCheckmark() const;

  bool isOn_ = false;
  ToggleGroup* group_ = nullptr;
};

}  // namespace FenraStudio::FenraTrackingSystem::Sample
