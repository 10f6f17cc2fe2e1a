#pragma once

#include "engine/component.h"
#include "engine/event.h"
#include "engine/object.h"

namespace Fenra::UI::Base {
class Toggle;
}

namespace FenraStudio::FenraLibs::AdsManager::Demo::Scripts {

// One interval toggle of the demo: each time its toggle is switched on it raises Selected with its
// interval; switching it off raises nothing.
class InterstitialShowIntervalToggleController : public Engine::Component {
 public:
  // Raised with the interval, in seconds, of the toggle switched on.
  static inline Engine::Event<int> Selected;

  // Scene data.
  int _intervalInSeconds = 0;
  Engine::WeakRef<Fenra::UI::Base::Toggle> _toggle;

 protected:
  void Awake() override;
};

}  // namespace FenraStudio::FenraLibs::AdsManager::Demo::Scripts
