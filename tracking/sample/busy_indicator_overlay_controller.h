#pragma once

#include "engine/component.h"

namespace FenraStudio::FenraTrackingSystem::Sample {

// The overlay that covers the sample's screens while the install tracker talks to the server.
// Visible means its node is active.
class BusyIndicatorOverlayController final : public Engine::Component {
 public:
  bool IsVisible() const;
  void IsVisible(bool visible);

  void Show() { IsVisible(true); }
  void Hide() { IsVisible(false); }
};

}  // namespace FenraStudio::FenraTrackingSystem::Sample
