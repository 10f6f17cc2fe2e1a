#pragma once

#include "engine/component.h"

namespace FenraStudio::FenraTrackingSystem::Sample {

// Marks an object meant for the scene's authoring only: it deactivates its own object when it
// wakes, so a run never shows it.
class HideIfNotInEditor final : public Engine::Component {
 protected:
  void Awake() override;
};

}  // namespace FenraStudio::FenraTrackingSystem::Sample
