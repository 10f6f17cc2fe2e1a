#include "tracking/sample/toggle.h"

#include "engine/node.h"
#include "tracking/sample/toggle_group.h"

namespace FenraStudio::FenraTrackingSystem::Sample {

Toggle::~Toggle() { SetGroup(nullptr); }

void Toggle::SetIsOn(bool on) {
  if (on == isOn_) return;
  // The group's other toggle goes off (and says so) before this one says it is on.
  if (on && group_ != nullptr) group_->SwitchOthersOff(this);
  isOn_ = on;
  ShowCheckmark();
  onValueChanged.Raise(on);
}

void Toggle::SetGroup(ToggleGroup* group) {
  if (group == group_) return;
  if (group_ != nullptr) group_->Remove(this);
  group_ = group;
  if (group_ != nullptr) group_->Add(this);
}

void Toggle::HandlePointerClick(const Engine::UI::PointerEventData& /*data*/) {
  if (!interactable) return;
  if (isOn_ && group_ != nullptr && !group_->allowSwitchOff) return;
  SetIsOn(!isOn_);
}

void Toggle::ShowCheckmark() const {
  if (Engine::Node* mark = checkmark.Get()) mark->SetActive(isOn_);
}

}  // namespace FenraStudio::FenraTrackingSystem::Sample
