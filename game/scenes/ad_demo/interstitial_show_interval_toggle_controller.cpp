/*
 * Hooks each interval controller to its toggle at Awake, so listeners of one shared static event
 * learn the chosen interval without knowing the single toggles.
 */
#include "game/scenes/ad_demo/interstitial_show_interval_toggle_controller.h"

#include "game/ui/base/toggle.h"
#include "game/util/guard.h"

namespace FenraStudio::FenraLibs::AdsManager::Demo::Scripts {

void InterstitialShowIntervalToggleController::Awake() {
  Fenra::UI::Base::Toggle* toggle = _toggle.Get();
  if (toggle == nullptr) {
    return Fenra::Guard::Fail("InterstitialShowIntervalToggleController.Awake", "the controller has no toggle");
  }
  toggle->ValueChanged().AddListener([self = Engine::WeakRef<InterstitialShowIntervalToggleController>(this)](bool on) {
    const InterstitialShowIntervalToggleController* controller = self.Get();
    // The interval is read when the toggle changes, not at Awake; a controller already gone raises
    // nothing.
    if (on && controller != nullptr) Selected.Raise(controller->_intervalInSeconds);
  });
}

}  // namespace FenraStudio::FenraLibs::AdsManager::Demo::Scripts
