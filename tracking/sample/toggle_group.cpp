/*
 * Holds plain pointers to its member toggles and switches the others off when one goes on.
 */
#include "tracking/sample/toggle_group.h"

#include "tracking/sample/toggle.h"

#include <algorithm>

namespace FenraStudio::FenraTrackingSystem::Sample {

ToggleGroup::~ToggleGroup() {
  // Clears the back pointers, or a toggle outliving the group would call Remove on a dead object
  // from its destructor.
  for (Toggle* toggle : toggles_) toggle->group_ = nullptr;
}

Toggle* ToggleGroup::ActiveToggle() const {
  const auto on = std::find_if(toggles_.begin(), toggles_.end(), [](const Toggle* t) { return t->IsOn(); });
  return on != toggles_.end() ? *on : nullptr;
}

void ToggleGroup::Add(Toggle* toggle) {
  if (std::find(toggles_.begin(), toggles_.end(), toggle) == toggles_.end()) toggles_.push_back(toggle);
}

void ToggleGroup::Remove(Toggle* toggle) { std::erase(toggles_, toggle); }

void ToggleGroup::SwitchOthersOff(const Toggle* on) {
  // A copy: a handler of a change may add or remove toggles.
  const std::vector<Toggle*> toggles = toggles_;
  for (Toggle* toggle : toggles) {
    // Switching off does not come back into this method, since SetIsOn calls it only for on.
    if (toggle != on && toggle->IsOn()) toggle->SetIsOn(false);
  }
}

}  // namespace FenraStudio::FenraTrackingSystem::Sample
