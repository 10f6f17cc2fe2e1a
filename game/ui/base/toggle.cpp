/*
 * Keeps a check mark node in step with an on/off value and tells listeners about changes.
 */
#include "game/ui/base/toggle.h"

#include "engine/node.h"

namespace Fenra::UI::Base {

void Toggle::SetIsOn(bool on) {
  // Set even when the value is unchanged, so SetIsOn(false) on a new toggle still hides the mark.
  if (Engine::Node* mark = checkmark.Get()) mark->SetActive(on);
  if (on == isOn_) return;
  isOn_ = on;
  valueChanged_.Invoke(on);
}

void Toggle::OnPointerDown() {
  if (interactable) SetIsOn(!isOn_);
}

}  // namespace Fenra::UI::Base
