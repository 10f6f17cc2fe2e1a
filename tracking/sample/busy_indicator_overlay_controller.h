#pragma once

#include "engine/object.h"
#include "tracking/sample/ui_base.h"

namespace FenraStudio::FenraTrackingSystem::Sample {

class RotatingBusyIndicatorController;

// The overlay that covers the sample's screens while the install tracker talks to the server.
// Visible means its canvas's object is active; while the overlay is enabled its indicator turns.
class BusyIndicatorOverlayController final : public UIBase {
 public:
  // Scene value.
  Engine::WeakRef<RotatingBusyIndicatorController> _rotatingBusyIndicatorController;

  void Show() { IsVisible(true); }
  void Hide() { IsVisible(false); }

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace FenraStudio::FenraTrackingSystem::Sample
