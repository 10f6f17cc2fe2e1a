#include "tracking/sample/ui_manager.h"

#include "engine/node.h"
#include "tracking/sample/busy_indicator_overlay_controller.h"

namespace FenraStudio::FenraTrackingSystem::Sample {

void UIManager::OnSingletonAwake() {
  busyIndicatorOverlay_ = GetNode()->GetComponentInChildren<Sample::BusyIndicatorOverlayController>(true);
}

}  // namespace FenraStudio::FenraTrackingSystem::Sample
