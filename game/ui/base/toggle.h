#pragma once

#include "engine/object.h"
#include "game/ui/events/listener_list.h"
#include "game/ui/events/pointer_events.h"

namespace Engine {
class Node;
}

namespace Fenra::UI::Base {

// An on/off control: a press flips it (while interactable). The check mark node shows while it
// is on. Every change of the value raises ValueChanged with the new value, whether it came from a
// press or from SetIsOn; with no listener attached a change only moves the check mark.
class Toggle : public Fenra::UI::Events::PointerEvents {
 public:
  // Prefab set-up.
  Engine::WeakRef<Engine::Node> checkmark;
  bool interactable = true;

  bool IsOn() const { return isOn_; }
  // Sets the value; raises ValueChanged when it changed.
  void SetIsOn(bool on);

  Fenra::UI::Events::ListenerList<bool>& ValueChanged() { return valueChanged_; }

 protected:
  void OnPointerDown() override;

 private:
  bool isOn_ = false;
  Fenra::UI::Events::ListenerList<bool> valueChanged_;
};

}  // namespace Fenra::UI::Base
