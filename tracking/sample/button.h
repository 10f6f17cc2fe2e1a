#pragma once

#include "engine/component.h"
#include "engine/event.h"
#include "engine/ui/pointer_event_data.h"

namespace FenraStudio::FenraTrackingSystem::Sample {

// A plain push button of the sample's screens: a click (pointer down and up on it) raises
// onClick while the button is interactable. Its node needs a raycast-target graphic to be hit.
class Button final : public Engine::Component, public Engine::UI::IPointerClickHandler {
 public:
  bool interactable = true;
  Engine::Event<> onClick;

  // A click from code, as the pointer's would be.
  void Click();

  void HandlePointerClick(const Engine::UI::PointerEventData& data) override;
};

}  // namespace FenraStudio::FenraTrackingSystem::Sample
