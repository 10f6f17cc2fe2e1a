/*
 * Ties a toggle to the app it stands for. Awake finds the toggle and subscribes to it; from then
 * on a change reaches OnToggleValueChanged, which raises the static event with this controller, so
 * a listener can read TrackerAppId to learn which app was switched.
 */
#include "tracking/sample/tracker_app_toggle_controller.h"

#include "engine/node.h"
#include "engine/ui/text.h"
#include "tracking/sample/toggle.h"
#include "tracking/sample/toggle_group.h"

#include <string>

namespace FenraStudio::FenraTrackingSystem::Sample {

void TrackerAppToggleController::Awake() {
  Sample::Toggle* toggle = GetNode()->GetComponent<Sample::Toggle>();
  _toggle = Engine::WeakRef<Sample::Toggle>(toggle);
  if (toggle == nullptr) return;
  // The walk starts at the controller's own node, so a group there wins over one on a parent.
  for (const Engine::Node* node = GetNode(); node != nullptr; node = node->Parent()) {
    if (auto* group = node->GetComponent<ToggleGroup>()) {
      toggle->SetGroup(group);
      break;
    }
  }
  // Subscribed last, so a change made while joining the group is not raised.
  valueChanged_ = toggle->onValueChanged.Subscribe([this](bool on) { OnToggleValueChanged(on); });
}

void TrackerAppToggleController::Init(App app) {
  TrackerAppId = static_cast<std::int32_t>(app);
  if (Engine::UI::Text* text = _toggleText.Get()) text->SetText(std::string(AppName(app)));
}

bool TrackerAppToggleController::IsOn() const {
  const Sample::Toggle* toggle = _toggle.Get();
  return toggle != nullptr && toggle->IsOn();
}

void TrackerAppToggleController::IsOn(bool on) {
  if (Sample::Toggle* toggle = _toggle.Get()) toggle->SetIsOn(on);
}

void TrackerAppToggleController::OnToggleValueChanged(bool on) { TrackerAppToggleToggled.Raise(this, on); }

}  // namespace FenraStudio::FenraTrackingSystem::Sample
