#pragma once

#include "engine/component.h"
#include "engine/object.h"

namespace Engine::UI {
class Text;
}
namespace Fenra::UI::Base {
class Button;
}

namespace FenraStudio::FenraLibs::GDPR {

// The way back into the privacy choices: opens the consent SDK's privacy options form for players
// who consented through it, the custom panel for players in a custom region, and hides itself at
// the consent release for everyone else. Its label follows the device's language, not the game's.
// The button and the label are the ones on its node (the label may be on a child), found when it
// starts.
class PrivacySettingsButton : public Engine::Component {
 public:
  bool autoLocalization = true;

  void OnClick();
  void LocalizeTexts();

 protected:
  void Start() override;
  void OnEnable() override;

 private:
  // At the release: hides the button when nothing applies. While the region is still being
  // looked up for a player who needs no consent form, it waits for the answer first.
  void HideWhenNothingApplies();

  Engine::WeakRef<Fenra::UI::Base::Button> _showConsentButton;
  Engine::WeakRef<Engine::UI::Text> _buttonText;
  bool started_ = false;
};

}  // namespace FenraStudio::FenraLibs::GDPR
