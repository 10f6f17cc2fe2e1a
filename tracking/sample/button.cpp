/*
 * Sends pointer clicks and clicks from code through the same interactable check.
 */
#include "tracking/sample/button.h"

namespace FenraStudio::FenraTrackingSystem::Sample {

void Button::Click() {
  if (interactable) onClick.Raise();
}

void Button::HandlePointerClick(const Engine::UI::PointerEventData& /*data*/) { Click(); }

}  // namespace FenraStudio::FenraTrackingSystem::Sample
