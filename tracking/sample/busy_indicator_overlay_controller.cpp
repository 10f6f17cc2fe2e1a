/*
 * Ties the indicator's turning to the overlay's enabled state, so Show and Hide need not touch the
 * indicator; if its reference gives null, nothing is switched.
 */
#include "tracking/sample/busy_indicator_overlay_controller.h"

#include "tracking/sample/rotating_busy_indicator_controller.h"

namespace FenraStudio::FenraTrackingSystem::Sample {

void BusyIndicatorOverlayController::OnEnable() {
  if (RotatingBusyIndicatorController* indicator = _rotatingBusyIndicatorController.Get()) indicator->IsActive(true);
}

void BusyIndicatorOverlayController::OnDisable() {
  if (RotatingBusyIndicatorController* indicator = _rotatingBusyIndicatorController.Get()) indicator->IsActive(false);
}

}  // namespace FenraStudio::FenraTrackingSystem::Sample
