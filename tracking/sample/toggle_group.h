#pragma once

#include "engine/component.h"

#include <vector>

namespace FenraStudio::FenraTrackingSystem::Sample {

class Toggle;

// Keeps at most one of its toggles on: a toggle switched on switches the one that was on off.
// Unless allowSwitchOff, a click does not switch the toggle that is on off.
class ToggleGroup final : public Engine::Component {
 public:
  ~ToggleGroup() override;

  bool allowSwitchOff = false;

  const std::vector<Toggle*>& Toggles() const { return toggles_; }
  // The toggle that is on, or null.
  Toggle* ActiveToggle() const;

 private:
  friend class Toggle;

  void Add(Toggle* toggle);
  void Remove(Toggle* toggle);
  // Switches every toggle but the one off.
  void SwitchOthersOff(const Toggle* on);

  std::vector<Toggle*> toggles_;
};

}  // namespace FenraStudio::FenraTrackingSystem::Sample
