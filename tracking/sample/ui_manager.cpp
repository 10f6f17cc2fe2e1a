/*
 * Looks up the three screens once at wake and keeps plain pointers to them, so Init has an effect
 * only after that step.
 */
#include "tracking/sample/ui_manager.h"

#include "engine/node.h"
#include "tracking/sample/busy_indicator_overlay_controller.h"
#include "tracking/sample/information_popup_controller.h"
#include "tracking/sample/main_layout_controller.h"

namespace FenraStudio::FenraTrackingSystem::Sample {

void UIManager::OnSingletonAwake() {
  mainLayout_ = GetNode()->GetComponentInChildren<Sample::MainLayoutController>(true);
  informationPopup_ = GetNode()->GetComponentInChildren<Sample::InformationPopupController>(true);
  busyIndicatorOverlay_ = GetNode()->GetComponentInChildren<Sample::BusyIndicatorOverlayController>(true);
}

void UIManager::Init() {
  // Without a main layout among the children, Init shows nothing.
  if (mainLayout_ != nullptr) mainLayout_->Show();
}

}  // namespace FenraStudio::FenraTrackingSystem::Sample
