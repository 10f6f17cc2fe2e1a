/*
 * Spins an image by a step per frame, driven by two flags: isActive is what the caller asked for,
 * imageRotaterRoutine is whether Update turns the image now.
 */
#include "tracking/sample/rotating_busy_indicator_controller.h"

#include "engine/host.h"
#include "engine/node.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

#include <cmath>

namespace FenraStudio::FenraTrackingSystem::Sample {

void RotatingBusyIndicatorController::IsActive(bool active) {
  isActive = active;
  if (!active) {
    StopImageRotaterRoutine();
    if (Engine::UI::Image* image = loadingIndicatorImage.Get()) image->SetEnabled(false);
    return;
  }
  const Engine::Node* node = GetNode();
  if (node != nullptr && node->ActiveInHierarchy()) {
    StopImageRotaterRoutine();
    StartImageRotaterRoutine();
  } else {
    // Starts when the component is next enabled.
    imageRotaterRoutine = false;
  }
}

// Replays the stored request: OnDisable clears only the running flag, so an indicator that was
// active resumes here, and an inactive one gets its image disabled.
void RotatingBusyIndicatorController::OnEnable() { IsActive(isActive); }

// A disabled component's routines end with it.
void RotatingBusyIndicatorController::OnDisable() { imageRotaterRoutine = false; }

void RotatingBusyIndicatorController::StartImageRotaterRoutine() {
  if (Engine::UI::Image* image = loadingIndicatorImage.Get()) image->SetEnabled(true);
  imageRotaterRoutine = true;
}

void RotatingBusyIndicatorController::Update() {
  if (!imageRotaterRoutine) return;
  Engine::UI::Image* image = loadingIndicatorImage.Get();
  const Engine::Host* host = Engine::Host::Current();
  if (image == nullptr || host == nullptr) return;
  Engine::UI::RectTransform* rect = image->GetRectTransform();
  float angle = std::fmod(rect->LocalEulerAngles().z, 360.0f);
  if (angle < 0) angle += 360.0f;
  // At 1 turn a second, a frame of 0.25 s takes 90 degrees off: 30 becomes -60, which wraps to
  // 300. A step over 360 can stay negative until the next frame's fmod.
  angle -= 360.0f * indicatorRotationFrequency * static_cast<float>(host->DeltaTime());
  if (angle < 0) angle += 360.0f;
  rect->SetLocalEulerAngles({0, 0, angle});
}

}  // namespace FenraStudio::FenraTrackingSystem::Sample
