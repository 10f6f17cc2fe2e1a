#pragma once

#include "engine/component.h"
#include "engine/object.h"

namespace Engine::UI {
class Image;
}

namespace FenraStudio::FenraTrackingSystem::Sample {

// Turns the busy indicator's image clockwise, indicatorRotationFrequency turns a second on the
// scaled clock (so it stops with the game's time scale), while IsActive. Set active while the
// object is inactive, it starts turning once the object is enabled.
class RotatingBusyIndicatorController final : public Engine::Component {
 public:
  // Scene values.
  Engine::WeakRef<Engine::UI::Image> loadingIndicatorImage;
  float indicatorRotationFrequency = 1.0f;

  bool IsActive() const { return isActive; }
  // False: stops the rotation and disables the image. True: (re)starts the rotation when the
  // object is active in the hierarchy, else waits for the next enable.
  void IsActive(bool active);

  // Whether the rotation runs.
  bool Rotating() const { return imageRotaterRoutine; }
  void StopImageRotaterRoutine() { imageRotaterRoutine = false; }

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void StartImageRotaterRoutine();

  bool isActive = false;
  // The rotation runs in Update while this is set.
  bool imageRotaterRoutine = false;
};

}  // namespace FenraStudio::FenraTrackingSystem::Sample
