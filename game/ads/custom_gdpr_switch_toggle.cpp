/*
 * Keeps the do-not-sell toggle, its look and the choice held by FenraGdprManager in step. Start
 * subscribes to the toggle before applying the saved choice, so that a changed value reaches
 * OnSwitch through the listener.
 */
#include "game/ads/custom_gdpr_switch_toggle.h"

#include "engine/node.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/ads/fenra_gdpr_manager.h"
#include "game/ui/base/toggle.h"

namespace FenraStudio::FenraLibs::GDPR {

void CustomGdprSwitchToggle::Start() {
  _toggle = GetNode()->GetComponent<Fenra::UI::Base::Toggle>();
  // Read before the first OnSwitch call, which may move the knob away from its off place.
  if (const Engine::UI::RectTransform* knob = handle.Get()) _handlePosition = knob->AnchoredPosition();
  Fenra::UI::Base::Toggle* toggle = _toggle.Get();
  if (toggle == nullptr) return;
  const Engine::WeakRef<CustomGdprSwitchToggle> self(this);
  toggle->ValueChanged().AddListener([self](bool on) {
    if (CustomGdprSwitchToggle* target = self.Get()) target->OnSwitch(on);
  });
  const bool saved = FenraGdprManager::IsDoNotSell();
  if (toggle->IsOn() != saved) {
    toggle->SetIsOn(saved);
  } else {
    // The look follows the value even when the toggle already had it.
    OnSwitch(saved);
  }
}

void CustomGdprSwitchToggle::OnSwitch(bool on) {
  FenraGdprManager::SetIsDoNotSell(on);
  if (Engine::UI::Image* background = backgroundImage.Get()) background->SetSprite(on ? onBackground : offBackground);
  if (Engine::UI::RectTransform* knob = handle.Get()) {
    // Worked out from the stored place, not the current one, so repeated calls with the same value
    // do not flip the knob: (-40, 0) gives (40, 0) each time.
    knob->SetAnchoredPosition(on ? Engine::Vector2{-_handlePosition.x, -_handlePosition.y} : _handlePosition);
  }
}

}  // namespace FenraStudio::FenraLibs::GDPR
