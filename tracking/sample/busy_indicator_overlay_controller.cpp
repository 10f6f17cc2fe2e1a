#include "tracking/sample/busy_indicator_overlay_controller.h"

#include "engine/node.h"

namespace FenraStudio::FenraTrackingSystem::Sample {

bool BusyIndicatorOverlayController::IsVisible() const {
  const Engine::Node* node = GetNode();
  return node != nullptr && node->ActiveSelf();
}

void BusyIndicatorOverlayController::IsVisible(bool visible) {
  if (Engine::Node* node = GetNode()) node->SetActive(visible);
}

}  // namespace FenraStudio::FenraTrackingSystem::Sample
